// The live pose of one bone of a Skeleton: the local values that animations write, and the
// world transform (in the skeleton's frame) that Skeleton::UpdateWorldTransform derives.
#pragma once

#include "engine/math/Vector.h"
#include "engine/skeleton/Affine2D.h"

namespace engine::skeleton {

struct Bone {
    Vector2 position;
    float rotation = 0.0f;
    Vector2 scale{1.0f, 1.0f};
    Affine2D world;
};

}  // namespace engine::skeleton
