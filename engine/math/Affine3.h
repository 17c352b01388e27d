// An affine map of 3D space: a linear part given by the images of the three axes, then a
// translation. Transforms keep their local-to-world and world-to-local maps as these, so that a
// point crosses the whole parent chain in one step; shears from non-uniform scales under a turned
// parent are kept exactly.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

struct Affine3 {
    Vector3 xAxis{1.0f, 0.0f, 0.0f};
    Vector3 yAxis{0.0f, 1.0f, 0.0f};
    Vector3 zAxis{0.0f, 0.0f, 1.0f};
    Vector3 translation{};

    // Scale, then rotate, then translate: where a transform's local values take a point.
    static Affine3 FromPose(Vector3 position, Quaternion rotation, Vector3 scale);
    // The inverse of FromPose. An axis of zero scale maps every point to zero along it, as a
    // flattened object's local space has nothing else to offer.
    static Affine3 InverseOfPose(Vector3 position, Quaternion rotation, Vector3 scale);

    constexpr Vector3 ApplyLinear(Vector3 v) const {
        return xAxis * v.x + yAxis * v.y + zAxis * v.z;
    }
    constexpr Vector3 Apply(Vector3 p) const { return ApplyLinear(p) + translation; }
    // The map that applies `inner` first, then this one.
    constexpr Affine3 operator*(const Affine3& inner) const {
        return {ApplyLinear(inner.xAxis), ApplyLinear(inner.yAxis), ApplyLinear(inner.zAxis),
                Apply(inner.translation)};
    }
};

}  // namespace engine
