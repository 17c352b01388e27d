// The tuning of every drop box (content/settings/DropSettings.json): where boxes start and land,
// how fast they fall, their drawing layers, the skins and animations of the box and parachute
// skeletons, their sounds, and the speed of an opened item's flight into its slot. Loaded once
// by GameContent; DropManager hands it to every drop.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Result.h"
#include "engine/math/Vector.h"
#include "engine/physics/ContactFilter.h"
#include "engine/tween/Ease.h"
#include "game/Audio/SoundData.h"

class SoundLibrary;

namespace engine::skeleton {
class SkeletonData;
}

namespace Drops {

struct DropSettings {
    // World units above the top edge of the screen where boxes start.
    float startYOffset = 0.0f;
    // Largest sideways distance of a landing point from the path, either side.
    float offsetRange = 0.0f;
    // Real-time seconds between the opening and the box's return to the pool.
    float despawnWaitTime = 0.0f;
    // Added to start and landing points.
    engine::Vector3 depthOffset;
    // Finds the boxes' touch colliders when a tap looks for the box under the pointer.
    engine::ContactFilter filter{};
    // World units per second.
    float dropFallSpeed = 1.0f;
    // A speed in world units per second, not a duration: the flight of an opened item into its
    // slot is speed-based.
    float itemToSlotDuration = 1.0f;
    engine::Ease itemToSlotEasing = engine::Ease::Linear;
    int fallSortingLayer = 0;
    int dropSortingLayer = 0;
    // Skins of the box skeleton by content.
    std::string towerSkin;
    std::string poisonSkin;
    std::string freezeSkin;
    std::string areaDamageSkin;
    // Animations of the box (falling loops) and of the parachute.
    std::string boxFalling;
    std::string boxDrop;
    std::string boxOpen;
    std::string parachuteDrop;
    std::string parachuteFalling;
    // The skin the parachute's skeleton wears: box and parachute share one skeleton file, and
    // each body shows only the slots its skin fills.
    std::string parachuteSkin;
    // Null plays nothing.
    const SoundData* unboxSound = nullptr;
    const SoundData* disabledSound = nullptr;
    const SoundData* fallingSound = nullptr;
    const SoundData* landingSound = nullptr;

    // Reads the file; sound names must be in `sounds`.
    static engine::Result<DropSettings> Load(const std::filesystem::path& file,
                                                    const SoundLibrary& sounds);
    // Empty when every skin and animation named here is one of the skeleton's, else one line
    // naming the first that is not, so a misspelt name stops start-up instead of showing a
    // bare box.
    std::string CheckAgainst(const engine::skeleton::SkeletonData& skeleton) const;
};

}  // namespace Drops
