// The tuning of the powerups: their effects on enemies (how long and how hard poison bites, how
// long and how much freeze slows, how far and how hard area damage reaches, which colliders an
// area hit finds) and how a powerup sits on the board (its pictures, where it stands on a slot and
// under the finger, its drawing layers, how near a slot it is dropped and how fast its graphics
// fade). A shared settings asset (content/settings/PowerupSettings.json) that every enemy's
// effector and every powerup read.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Result.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/physics/ContactFilter.h"
#include "game/Powerups/PowerupType.h"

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
    // Largest squared distance (world units squared) between the finger and a slot for a held
    // powerup to be put there.
    float snapSwapTolerance = 0.0f;
    // Sprite names (content/sprites/, path without extension) of each powerup's icon (in the
    // panel and while held), its slot mark (on an empty ground slot) and its glow (under a tower
    // that stands still).
    std::string poisonIcon, poisonSlot, poisonGlow;
    std::string freezeIcon, freezeSlot, freezeGlow;
    std::string areaDamageIcon, areaDamageSlot, areaDamageGlow;
    // Where a powerup stands relative to its slot and to the finger while held.
    engine::Vector3 offsetOnSlot;
    engine::Vector3 offsetOnDrag;
    // Sorting layers: in a ground slot, in a panel slot, while held or flying from its box.
    int groundLayer = 0;
    int panelLayer = 0;
    int dragLayer = 0;
    // Seconds of the graphics' fades (real time).
    float fadeInDuration = 0.0f;
    float fadeOutDuration = 0.0f;
    // The powerup object itself: the radius and physics layer of its touch area (a layer of the
    // drag settings' filter) and its drawing order on every layer (above the slot pads, under
    // the towers that stand on it).
    float touchRadius = 0.4f;
    // What powered bullets and area hits look like: each powerup's colour (the halo behind its
    // bullets, the area ring), the halo picture and the ring picture (one world unit across),
    // by sprite name.
    engine::Color poisonColor = engine::Color::White();
    engine::Color freezeColor = engine::Color::White();
    engine::Color areaDamageColor = engine::Color::White();
    std::string bulletHalo;
    std::string areaRing;
    // The colour of a powerup's kind; white for kinds without one.
    engine::Color ColorOf(PowerupType type) const;
    int touchLayer = 9;
    int sortingOrder = -60;

    static engine::Result<PowerupSettings> Load(const std::filesystem::path& contentDirectory);
};

}  // namespace Powerups
