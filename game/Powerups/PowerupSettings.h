// The tuning of the powerups' effects on enemies: how long and how hard poison bites, how long
// and how much freeze slows, how far and how hard area damage reaches, and which colliders an
// area hit finds. A shared settings asset (content/settings/PowerupSettings.json) that every
// enemy's effector reads.
#pragma once

#include <filesystem>

#include "engine/content/ContentResult.h"
#include "engine/physics/ContactFilter.h"

namespace Powerups {

struct PowerupSettings {
    // Seconds a poison lasts after the latest poisoned hit.
    float poisonDuration = 0.0f;
    // Seconds between two poison ticks; the first comes one rate after the hit.
    float poisonRate = 1.0f;
    // Damage of one tick as a multiple of the poisoned bullet's damage.
    float poisonMultiplier = 0.0f;
    // Seconds a freeze lasts after the latest freezing hit.
    float freezeDuration = 0.0f;
    // Seconds between two blue pulses of a frozen enemy.
    float freezeAnimationRate = 1.0f;
    // Speed multiplier of a frozen enemy.
    float freezeMultiplier = 1.0f;
    // Radius around the struck enemy's hit point, in world units.
    float areaRange = 0.0f;
    // Damage to every enemy in range as a multiple of the bullet's damage.
    float damageMultiplier = 0.0f;
    // In the file: {"layers": [physics layer numbers], "includeTriggers": bool}. It must find
    // the enemies' detection colliders and nothing else.
    engine::ContactFilter areaDamageFilter{};

    static engine::ContentResult<PowerupSettings> Load(
        const std::filesystem::path& contentDirectory);
};

}  // namespace Powerups
