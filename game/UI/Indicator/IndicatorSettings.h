// The designers' values of the wave indicator (content/settings/IndicatorSettings.json): how long
// and with which ease its markers move and fade, the curve that grows the marker entering the
// centre, the switch sound, and the five places of the row. Loaded by GameContent; the
// indicator's builder and every slot share it.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

class SoundLibrary;
struct SoundData;

namespace UI::Indicator {

struct IndicatorSettings {
    // One place of the row: where a marker rests there and how large it is.
    struct Place {
        engine::Vector2 position;
        float scale = 1.0f;
    };

    // Seconds of every move and fade.
    float duration = 0.3f;
    engine::Ease easing = engine::Ease::OutQuad;
    // Used instead of `easing` for the scale of the marker that moves into the centre.
    engine::Curve centerScaling = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    const SoundData* switchSound = nullptr;
    // The row's places in order, from the hidden start end to the hidden far end; the
    // indicator needs exactly five and says so itself when there are not.
    std::vector<Place> places;
    // The size of one marker in canvas units.
    engine::Vector2 slotSize{100.0f, 100.0f};

    static engine::Result<IndicatorSettings> Load(
        const std::filesystem::path& contentDirectory, const SoundLibrary& sounds);
};

}  // namespace UI::Indicator
