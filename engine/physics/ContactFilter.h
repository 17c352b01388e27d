// Which colliders a physics query reports: those on a layer of the mask, triggers only when
// asked for. Game code keeps filters in its settings and hands them to the queries.
#pragma once

#include <cstdint>

#include "engine/physics/Collider2D.h"

namespace engine {

struct ContactFilter {
    uint32_t layerMask = ~0u;
    // Off by default: a query for what lies under a point usually wants the solid colliders,
    // not the wide reach of range triggers.
    bool includeTriggers = false;

    bool Accepts(const Collider2D& collider) const {
        return (layerMask & collider.LayerBit()) != 0 && (includeTriggers || !collider.isTrigger);
    }
};

}  // namespace engine
