// The look of one kind of enemy: its default skin, body and health bar placement and its spawn
// sound. A shared settings asset (content/settings/EnemySetup*.json) that each EnemyStats record
// names; the enemy visuals read it.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Result.h"
#include "engine/math/Vector.h"

class EnemySetup {
public:
    // The skin used when no variation gives one: bosses and the Hazmat clone.
    std::string defaultSkinName;
    engine::Vector2 bodyScale{1.0f, 1.0f};
    // Offset added to the point that bullets aim at.
    engine::Vector2 hitPoint;
    engine::Vector2 healthbarPosition;
    engine::Vector2 healthbarScale{1.0f, 1.0f};
    // Name of the sound effect played at spawn; the sound service resolves it.
    std::string spawnSound;

    static engine::Result<EnemySetup> Load(const std::filesystem::path& file);
};
