// The wave starter: the small popup near the path that opens between two waves, shows the next
// wave's number (or a skull for a boss wave) and fills a countdown bar; when the bar is full, or
// the player taps it early for a reward, it raises OnFinished and the wave loop starts the next
// wave. Opens on every wave end once SetupWaveEvent has run; built into the HUD by its builder.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Event.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/TimerSettings.h"

namespace engine {
class Animator;
struct AnimationState;
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace UI::Starter {

struct WaveStarterSettings;

class WaveStarter : public engine::Component, public engine::IPointerClickHandler {
public:
    // What the starter reads of the wave loop and listens to. The builder fills it from
    // WaveManager; tests give their own events and numbers.
    struct Feed {
        engine::Event<>* waveEnded = nullptr;
        engine::Event<>* buttonPressed = nullptr;
        std::function<int()> currentWave;
        std::function<bool(int)> isBossWave;
        // The coin value of an ordinary enemy of the current wave.
        std::function<double()> basicEnemyValue;
    };
    // The starter's own pieces, built under its object; the popup is its first child.
    struct Parts {
        engine::Text* text = nullptr;
        engine::SceneObject* skull = nullptr;
        engine::Image* progressBar = nullptr;
        // The canvas that the path's popup point is placed in; without one the starter keeps
        // its x.
        engine::RectTransform* canvasRect = nullptr;
    };

    // The countdown's course, so that a tap counts only while the popup is up and counting.
    enum class Phase : uint8_t { Hidden, Waiting, Opening, Counting, Closing };

    static inline SessionEvent<> OnOpened;
    static inline SessionEvent<> OnFinished;

    // Takes a copy of the timing and builds its waits, so the starter's delays do not depend on
    // which manager set the shared settings up first.
    WaveStarter(const WaveStarterSettings& settings, const TimerSettings& timing, Feed feed,
                Parts parts);

    // Called once by the builder right after attaching: takes the animator, hides the popup and
    // the starter and listens to the developer wave controls.
    void Awake();

    // Once only: from now on every wave end opens the starter. The onboarding calls it.
    void SetupWaveEvent();
    // Hides, then (unless delays are skipped) shows the starter and opens it after the delay.
    void OpenWithDelay();
    // Started by the end of the "Open" animation.
    void StartCountdown();
    // Hides the starter; the end of the "Close" animation calls it.
    void OnCloseAnimationFinished();
    // Stops everything and hides the starter, with no event and no sound.
    void ForceClose();

    void Tick() override;
    void OnPointerClick(const engine::PointerEventData& data) override;

    Phase CurrentPhase() const { return phase_; }
    float Progress() const { return progress_; }

private:
    void SetupPosition();
    engine::Routine OpenAfterDelay();
    void Open();
    engine::Routine Countdown();
    void CountdownFinished();
    void Close();
    void CollectReward();
    void ShowBar(float fill);
    void HideStarter();
    void OnClipEnd(const engine::AnimationState& state);

    const WaveStarterSettings& settings_;
    TimerSettings timing_;
    Feed feed_;
    Parts parts_;
    engine::SceneObject* popup_ = nullptr;
    engine::Animator* animator_ = nullptr;
    engine::RoutineHandle openRoutine_;
    engine::RoutineHandle countdownRoutine_;
    bool waveEventSetup_ = false;
    bool positioned_ = false;
    Phase phase_ = Phase::Hidden;
    float progress_ = 0.0f;
    int32_t openAnimation_;
    int32_t closeAnimation_;
    engine::ScopedConnection buttonPressed_;
    engine::ScopedConnection waveEnded_;
};

}  // namespace UI::Starter
