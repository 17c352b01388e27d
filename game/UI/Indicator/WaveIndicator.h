// The wave indicator of the top band: a row of five markers whose three middle places show the
// previous, the current and the next wave, with the two ends as hidden parking places. After a
// wave change (and a short delay) the row slides one place, forward after a rise and back after
// a fall, on unscaled time. Listens to the wave loop; built into the HUD by its builder.
#pragma once

#include <array>
#include <functional>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/Systems/TimerSettings.h"

namespace UI::Indicator {

class IndicatorSlot;
struct IndicatorSettings;

class WaveIndicator : public engine::Component {
public:
    static constexpr int Count = 5;
    static constexpr const char* SlotCountError = "5 indicator slots required!";

    // What the indicator reads of the wave loop and listens to. The builder fills it from
    // WaveManager; tests give their own events and numbers.
    struct Feed {
        engine::Event<>* waveEnded = nullptr;
        engine::Event<>* waveChangedByEditor = nullptr;
        std::function<int()> currentWave;
        std::function<bool(int)> isBossWave;
    };

    // Takes a copy of the timing and builds its waits, so the indicator's delay does not depend
    // on which manager set the shared settings up first.
    WaveIndicator(const IndicatorSettings& settings, const TimerSettings& timing, Feed feed);

    // Called once by the builder after the slots are its children: listens to the wave changes
    // and takes the five slots. With any other number of children it logs the error and stays
    // inert.
    void Awake();

    // On the first frame: takes the shown wave from the wave loop and fills the row.
    void Start() override;

    bool IsSetUp() const { return setUp_; }
    // The slots in place order (0 and 4 the hidden ends); empty entries until set up.
    const std::array<IndicatorSlot*, Count>& Slots() const { return indicators_; }
    int LastWave() const { return lastWave_; }

private:
    void UpdateIndicator();
    engine::Routine UpdateAfterDelay();
    void CheckWave();
    void SlideForward();
    void SlideBack();
    void Refresh();
    int CurrentWave() const;

    const IndicatorSettings& settings_;
    TimerSettings timing_;
    Feed feed_;
    std::array<IndicatorSlot*, Count> indicators_{};
    bool setUp_ = false;
    int lastWave_ = 0;
    engine::RoutineHandle delayRoutine_;
    engine::ScopedConnection waveEnded_;
    engine::ScopedConnection waveChangedByEditor_;
};

}  // namespace UI::Indicator
