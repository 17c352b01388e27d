// Builds the wave indicator into the HUD's wave frame: the arrows at the frame's ends and the row
// of markers (a badge with the wave number or a skull) at the designers' places, the two end
// places hidden. SceneBuilder calls it once per game scene with WaveIndicatorFeed's feed from
// WaveManager; tests give their own.
#pragma once

#include "game/UI/Indicator/WaveIndicator.h"

class TimerSettings;

namespace engine {
class SceneObject;
class SpriteCatalog;
}  // namespace engine

namespace UI::Indicator {

struct IndicatorSettings;

class WaveIndicatorBuilder {
public:
    static constexpr const char* RowName = "Wave Row";

    // Everything given must outlive the indicator.
    WaveIndicatorBuilder(const IndicatorSettings& settings, const TimerSettings& timing,
                         const engine::SpriteCatalog& sprites)
        : settings_(settings), timing_(timing), sprites_(sprites) {}

    // One marker per place of the settings; `frame` is the HUD's wave frame.
    WaveIndicator& Build(engine::SceneObject& frame, WaveIndicator::Feed feed) const;

    // The indicator built under `root`, or nullptr.
    static WaveIndicator* Find(const engine::SceneObject& root);

private:
    void BuildSlot(engine::SceneObject& row, int index) const;

    const IndicatorSettings& settings_;
    const TimerSettings& timing_;
    const engine::SpriteCatalog& sprites_;
};

}  // namespace UI::Indicator
