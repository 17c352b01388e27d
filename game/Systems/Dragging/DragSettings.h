// How dragging feels, shared by every tower and powerup: which colliders are draggable
// candidates, how a held object scales, snaps and follows the finger, and the sounds of putting
// a tower down and of a merge. A settings asset (content/settings/DragSettings.json) that the
// InputManager hands to the shared DragController.
#pragma once

#include <filesystem>

#include "engine/core/Result.h"
#include "engine/physics/ContactFilter.h"

struct SoundData;
class SoundLibrary;

struct DragSettings {
    // In the file: {"layers": [physics layer numbers], "includeTriggers": bool}.
    engine::ContactFilter dragFilter{};
    // Scale of a held object's body; also the strength of the merge punch.
    float scaleFactor = 1.0f;
    // Seconds of scaling up or down and of turning upright while held.
    float scaleDuration = 0.0f;
    // Seconds of a snap move to a slot, to the bin or into merge position.
    float snapDuration = 0.0f;
    // How fast a held object follows the pointer: the fraction of the remaining way per second.
    float dragSpeed = 0.0f;
    // Sounds of the library, named in the file; null when the file names none.
    const SoundData* snapSound = nullptr;
    const SoundData* mergeSound = nullptr;

    static engine::Result<DragSettings> Load(const std::filesystem::path& contentDirectory,
                                                    const SoundLibrary& sounds);
};
