// The settings shared by every tower (content/settings/TowerSettings.json): how fast it turns,
// where it stands on a slot and under the finger, its drawing layers, the drag tolerances, and
// the timings of its merge and firing animations.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

struct TowerSettings {
    // Seconds for the turning speed to ramp from 0 to aimMaxSpeed, and the ease of that ramp.
    float aimAcceleration = 0.0f;
    float aimMaxSpeed = 1.0f;
    engine::Ease aimEasing = engine::Ease::Linear;
    // Tower position relative to a ground slot, a panel slot, and the pointer while held (its z
    // is also the tower's depth at the bin).
    engine::Vector3 offsetOnGround;
    engine::Vector3 offsetOnPanel;
    engine::Vector3 offsetOnDrag;
    // Sorting-layer ids of a tower in a ground slot, in a panel slot and while held.
    int groundLayer = 0;
    int panelLayer = 0;
    int dragLayer = 0;
    // Squared distances from the pointer.
    float mergeTolerance = 0.0f;
    float snapSwapTolerance = 0.0f;
    float trashTolerance = 0.0f;
    // Distance of a merge partner from the slot, and the seconds of the merge motion.
    float mergeOffset = 0.0f;
    float mergeDuration = 0.0f;
    // The barrel squash and the body recoil when firing (game time).
    float barrelDuration = 0.0f;
    engine::Curve barrelEasing;
    engine::Vector2 barrelScale{1.0f, 1.0f};
    float bodyDuration = 0.0f;
    engine::Curve bodyEasing;
    engine::Vector2 bodyPosition;
    // The frame, in sprite pixels, that a look's picture must fit.
    engine::Vector2 maxRectSize{200.0f, 200.0f};
    // Per tier, where the tier number sits on the buy button's picture (hundreds of pixels).
    std::vector<engine::Vector2> textOffsets;

    static engine::Result<TowerSettings> Load(const std::filesystem::path& file);
};
