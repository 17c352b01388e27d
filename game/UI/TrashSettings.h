// How the HUD bin looks and moves: where a hovering tower snaps relative to it, its fades, its
// growth under a hovering tower, the bounce of a throw-away and its sound. A settings asset
// (content/settings/TrashSettings.json) loaded by GameContent and handed to the Trash.
#pragma once

#include <filesystem>

#include "engine/core/Result.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

struct SoundData;
class SoundLibrary;

struct TrashSettings {
    // Played when a tower is thrown away; null when the file names none.
    const SoundData* trashSound = nullptr;
    // Where a hovering tower snaps, relative to the bin's position (world units).
    engine::Vector2 offsetPoint;
    // Seconds before fading out, and of a fade in or out.
    float hideDelay = 0.0f;
    float showHideDuration = 0.0f;
    // Size of the bin while a tower hovers over it, and the seconds and ease of growing and
    // shrinking.
    float scaleMultiplier = 1.0f;
    float scaleDuration = 0.0f;
    engine::Ease scaleEasing = engine::Ease::OutQuad;
    // Ease and seconds of the throw-away bounce and fade.
    engine::Ease trashEase = engine::Ease::OutBack;
    float trashDuration = 0.0f;

    static engine::Result<TrashSettings> Load(const std::filesystem::path& contentDirectory,
                                                     const SoundLibrary& sounds);
};
