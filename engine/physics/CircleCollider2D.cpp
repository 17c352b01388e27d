/*
 * Places the circle in the world: the centre goes through the whole transform, the radius only
 * through the scale.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

WorldShape CircleCollider2D::ComputeWorldShape() const {
    const Transform& transform = GetTransform();
    Vector3 scale = transform.LossyScale();
    // A mirrored object has a negative scale: radius 0.5 at scale (-3, 2) gives 1.5.
    float worldRadius = radius * std::max(std::abs(scale.x), std::abs(scale.y));
    return WorldShape::Circle(transform.TransformPoint(offset).XY(), worldRadius);
}

}  // namespace engine
