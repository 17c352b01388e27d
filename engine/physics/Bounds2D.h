// An axis-aligned rectangle of the world plane: how far a collider or a query reaches, which is
// what the physics grid bins by.
#pragma once

#include "engine/math/Vector.h"

namespace engine {

struct Bounds2D {
    Vector2 min{};
    Vector2 max{};
};

}  // namespace engine
