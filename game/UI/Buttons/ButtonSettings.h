// The designers' tuning shared by every pressable button (content/settings/ButtonSettings.json):
// how far a pressed button darkens, how long its sink, pulse and hold last and with which eases.
// Loaded once by GameContent; every PressableButton of the game points at the same one.
#pragma once

#include <filesystem>

#include "engine/core/Result.h"
#include "engine/math/Curve.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"

namespace UI::Buttons {

struct ButtonSettings {
    // Brightness factor (HSV value) of a pressed graphic.
    float darken = 1.0f;
    // Real-time seconds after a click during which the button stays pressed and ignores presses.
    float pressHold = 0.2f;
    // Seconds of the sink and darken tweens, both ways.
    float pressDuration = 0.08f;
    engine::Ease pressEasing = engine::Ease::OutQuad;
    // Progress of the click pulse over its duration: 0 is the normal size, 1 the pulse scale.
    engine::Curve scaleCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    float scaleAmount = 1.1f;
    float scaleDuration = 0.2f;

    // The hold as a real-time wait, built from pressHold on first use and shared by every
    // button.
    const engine::Wait& ClickDelay() const;

    static engine::Result<ButtonSettings> Load(
        const std::filesystem::path& contentDirectory);

private:
    mutable engine::Wait clickDelay_{};
    mutable bool clickDelayBuilt_ = false;
};

}  // namespace UI::Buttons
