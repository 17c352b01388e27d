// The designers' tuning of the board slots (content/settings/SlotSettings.json): how far a locked
// plot sits in depth, how long the next plot waits before it shows after a purchase, the sound
// of a tap on a locked plot, the switch that opens the whole board, and the slots' animation
// states (content/animations/Slot.json). Loaded by GameContent; every slot, the board builder
// and the board manager share it.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Result.h"

struct SoundData;
class SoundLibrary;

namespace engine {
class AnimatorController;
}

struct SlotSettings {
    // Local depth (z) of a ground slot while it is a locked plot.
    float lockedSpriteOffset = 0.0f;
    // Local depth (z) of a panel slot while it is a locked plot.
    float lockedPanelOffset = 0.0f;
    // Real-time seconds between a plot purchase and the reveal of the next plot.
    float showNextLockedDelay = 0.0f;
    // Played when a locked plot is tapped; null plays none.
    const SoundData* clickSound = nullptr;
    // The board manager's switch: every slot starts free, saved slot states are ignored and no
    // plot is left to reveal.
    bool unlockAllSlots = false;
    // "Show", "Unlock", "Hidden", "Locked" and "Free"; the ends of "Show" and "Unlock" move a slot
    // on, so both must exist.
    std::shared_ptr<const engine::AnimatorController> animations;

    static engine::Result<SlotSettings> Load(const std::filesystem::path& contentDirectory,
                                                    const SoundLibrary& sounds);
};
