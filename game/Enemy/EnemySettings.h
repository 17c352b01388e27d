// The settings asset shared by every enemy (content/settings/EnemySettings.json): how a regular
// enemy walks beside the centre line, how its walking direction is classified, the speed offset
// that ramps with the wave, where bullets aim, the hit cooldown, the bosses' own rules, the
// enemy sounds and the detection collider that the towers' ranges see.
#pragma once

#include <filesystem>

#include "engine/core/Result.h"
#include "engine/math/Vector.h"

struct SoundData;
class SoundLibrary;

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
    // Distance along the path from the enemy to the point that bullets aim at.
    float hitpointDistanceOffset = 0.0f;
    // Least seconds between two hit reactions (colour pulse, hit animation and hit sound).
    float hitCooldown = 0.0f;
    // 0..1: chance that a bullet fired at a Cop is turned away.
    float copDeflectingChance = 0.0f;
    // Speed multiplier of the Fat's burst, its length and the pause before the next one.
    float fatSpeedBuff = 1.0f;
    float fatSpeedDuration = 0.0f;
    float fatSpeedCooldown = 0.0f;
    // The Tourist's children: how many, the wait after its death before the first and after
    // each, how far ahead of its death point they appear and the random spread of that.
    int touristChildCount = 0;
    float touristAbilityDelay = 0.0f;
    float touristChildDelay = 0.0f;
    float touristChildOffset = 0.0f;
    float touristChildRange = 0.0f;
    // The wait between the Hazmat's death and its clone.
    float hazmatAbilityDelay = 0.0f;
    // Sounds of the library, named in the file; null when the file names none.
    const SoundData* enemyHitSound = nullptr;
    const SoundData* enemyDeathSound = nullptr;
    const SoundData* bossHitSound = nullptr;
    const SoundData* bossDeathSound = nullptr;
    const SoundData* bossDeflectSound = nullptr;
    // The detection collider of every enemy: a circle of this radius (in the enemy's local
    // units) around its position, on this physics layer, which the towers' range triggers and
    // the area damage filter accept.
    float detectRadius = 0.5f;
    int detectLayer = 10;

    // A speed offset for a regular enemy, drawn from the runtime's random generator in a range
    // that moves from offsetRangeDefault at wave 1 to offsetRangeChaos at `chaosStart`.
    float GetSpeedOffset(int currentWave, int chaosStart) const;

    static engine::Result<EnemySettings> Load(const std::filesystem::path& file,
                                                     const SoundLibrary& sounds);
};
