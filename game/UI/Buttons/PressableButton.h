// The game's one button behaviour: on a press its parts sink and darken, on a release over it a
// short scale pulse plays, its sound plays and OnClick fires, and for the settings' hold time it
// ignores further presses. The event system drives it; every button of the game is one of these
// or wraps one (the purchase buttons, the views' close buttons).
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/math/Color.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

struct SoundData;

namespace engine {
class Graphic;
class RectTransform;
}  // namespace engine

namespace UI::Buttons {

struct ButtonSettings;

class PressableButton : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler {
public:
    // Raised once per accepted click.
    engine::Event<> OnClick;

    // Parts that sink while pressed and parts that darken while pressed.
    std::vector<engine::RectTransform*> moveElements;
    std::vector<engine::Graphic*> darkenElements;
    // Anchored y units added to the move elements' start y while pressed.
    float moveOffset = 0.0f;
    float clickScale = 1.0f;
    bool customClickScale = false;
    const SoundData* clickSound = nullptr;
    bool playSoundOnClick = false;

    explicit PressableButton(const ButtonSettings& settings) : settings_(&settings) {}

    // LoadGraphics then LoadRects. Owners that keep the button inside themselves call the two
    // loads in their own Initialize instead.
    void Initialize();
    // Takes the darken elements' colours as they are now as the released look.
    void LoadGraphics();
    // Takes the move elements' anchored y as they are now as the released place.
    void LoadRects();
    // Back to the released look at once, hold forgotten; views call it when they open.
    void PrepareButton();

    void SetInteractable(bool set) { buttonInteractable_ = set; }
    bool IsInteractable() const { return buttonInteractable_; }
    void SetClickScale(float set);
    float GetClickScale() const;
    // A null sound silences the button.
    void SetClickSound(const SoundData* sound);

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnPointerClick(const engine::PointerEventData& data) override;
    // Its tweens write into its parts, so they stop with it.
    void OnDestroy() override;

    const ButtonSettings& Settings() const { return *settings_; }
    // A click is being handled: its hold time is running.
    bool IsClicked() const { return buttonClicked_; }

private:
    struct ButtonRect {
        engine::RectTransform* transform = nullptr;
        float startY = 0.0f;
        float pressedY = 0.0f;
    };
    struct ButtonGraphic {
        engine::Graphic* graphic = nullptr;
        engine::Color startColor;
        engine::Color pressedColor;
    };

    bool IsPressable() const { return buttonInteractable_ && !buttonClicked_; }
    engine::Routine ReleaseAfterFrame();
    engine::Routine ClickRoutine();
    void PressDownAnimation();
    void PressUpAnimation();
    void ClickAnimation();
    void KillTweens();

    const ButtonSettings* settings_;
    std::vector<ButtonGraphic> graphics_;
    std::vector<ButtonRect> rects_;
    bool buttonClicked_ = false;
    bool buttonInteractable_ = true;
    engine::RoutineHandle releaseRoutine_;
    engine::RoutineHandle clickRoutine_;
};

}  // namespace UI::Buttons
