// How the tower looks are put together (content/settings/TowerLooks.json): for each look, in
// tier order, its picture (buy button and fitting), base plate, turret body, barrels with their
// muzzles and the place of the tier badge, in sprite pixels; the tier ladder over the looks;
// and the tower's reach, its touch area and the tier label's size. TowerBuilder reads it to build
// every pooled tower.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "game/Tower/TierLadder.h"

namespace engine {
class SpriteCatalog;
}

struct TowerLooks {
    struct Barrel {
        std::string sprite;
        // The barrel's base on the body, and its muzzle (where bullets appear) from the base;
        // pixels with y up.
        engine::Vector2 position;
        engine::Vector2 muzzle;
    };
    struct Look {
        std::string name;
        std::string picture;
        std::string plate;
        std::string body;
        engine::Vector2 badgePosition;
        std::vector<Barrel> barrels;
    };

    std::vector<Look> looks;
    std::string badge;
    // World units.
    float rangeRadius = 2.5f;
    float touchRadius = 0.5f;
    // The physics layer of the touch area, which drags look for.
    int touchLayer = 8;
    // The number's font size and box, in sprite pixels.
    float labelFontSize = 20.0f;
    engine::Vector2 labelSize{40.0f, 30.0f};
    TierLadder ladder;

    static engine::Result<TowerLooks> Load(const std::filesystem::path& file);
    // Empty when every sprite named here is in the catalog, else one line naming the first that
    // is not, so a misspelt picture stops start-up instead of drawing an empty tower.
    std::string CheckAgainst(const engine::SpriteCatalog& sprites) const;
};
