// The designers' values of the wave starter (content/settings/WaveStarterSettings.json): the bar's
// colour by fill, the early-start reward bands, whether the reward is logged, the two sounds and
// where the popup sits in the HUD. Loaded by GameContent; the starter's builder reads it.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Result.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector.h"

class SoundLibrary;
struct SoundData;

namespace UI::Starter {

struct WaveStarterSettings {
    // Colour of the countdown bar by its fill, 0 … 1.
    engine::Gradient colorTransition;
    // The reward as a multiple of an ordinary enemy's value at the low (x) and high (y) end.
    engine::Vector2 multiplier{1.0f, 1.0f};
    // The part of the countdown still left that maps to the low and the high end.
    engine::Vector2 range{0.0f, 1.0f};
    // How many coins bring the reward in at the low and the high end.
    engine::Vector2 coinCount{1.0f, 1.0f};
    bool printInfo = false;
    const SoundData* showSound = nullptr;
    const SoundData* confirmSound = nullptr;
    // The popup's size in canvas units and its height below the top edge of the HUD; its x
    // follows the path's popup point.
    engine::Vector2 size{220.0f, 240.0f};
    float offsetFromTop = 300.0f;
    // The "Open" and "Close" states (content/animations/<animations>.json): the end of "Open"
    // starts the countdown and the end of "Close" hides the starter.
    std::shared_ptr<const engine::AnimatorController> animations;

    // Animations without "Open" and "Close" are refused: the starter would never count down or
    // never hide. A low end above the high end of `range` is refused: the reward would have no band
    // to grow over. Negative multipliers or coin counts are refused: a reward never takes money.
    static engine::Result<WaveStarterSettings> Load(
        const std::filesystem::path& contentDirectory, const SoundLibrary& sounds);
};

}  // namespace UI::Starter
