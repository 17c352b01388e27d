// The live pose of one bone of a Skeleton: the local values that animations write, and the
// world transform (in the skeleton's frame) that Skeleton::UpdateWorldTransform derives.
#pragma once

#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/skeleton/Affine2D.h"

namespace engine::skeleton {

struct Bone {
    Vector2 position;
    float rotation = 0.0f;
    Vector2 scale{1.0f, 1.0f};
    Affine2D world;
    // Count the changes of `world` and of its axes (a, b, c, d), so that what is drawn from a
    // bone is placed again only when the bone moved, and turned and scaled again only when it
    // turned or scaled.
    uint32_t worldRevision = 0;
    uint32_t axesRevision = 0;
};

}  // namespace engine::skeleton
