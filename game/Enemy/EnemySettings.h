// The settings asset shared by every enemy (content/settings/EnemySettings.json). It holds the
// movement values so far: how far a regular enemy walks beside the centre line, how its walking
// direction is classified, and the range of the speed offset that ramps with the wave.
#pragma once

#include <filesystem>

#include "engine/content/ContentResult.h"
#include "engine/math/Vector.h"

class EnemySettings {
public:
    // Largest lateral offset of a regular enemy from the path's centre line, in world units.
    float horizontalOffsetRange = 0.0f;
    // 0..1: how far from an axis the look-ahead direction must be before the class changes.
    float directionThreshold = 0.0f;
    // How far ahead along the path the direction is taken, in world units.
    float directionPointOffset = 0.0f;
    // Speed offset range (x minimum, y maximum) at wave 1 and at ChaosStart.
    engine::Vector2 offsetRangeDefault;
    engine::Vector2 offsetRangeChaos;

    // A speed offset for a regular enemy, drawn from the runtime's random generator in a range
    // that moves from offsetRangeDefault at wave 1 to offsetRangeChaos at `chaosStart`.
    float GetSpeedOffset(int currentWave, int chaosStart) const;

    static engine::ContentResult<EnemySettings> Load(const std::filesystem::path& file);
};
