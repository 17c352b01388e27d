#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

WorldShape BoxCollider2D::ComputeWorldShape() const {
    const Transform& transform = GetTransform();
    Vector3 scale = transform.LossyScale();
    Vector2 halfExtents{size.x * 0.5f * std::abs(scale.x), size.y * 0.5f * std::abs(scale.y)};
    // The box's x axis in the plane; an object turned edge-on keeps the world's x axis.
    Vector2 right = (transform.Rotation() * Vector3{1.0f, 0.0f, 0.0f}).XY().Normalized();
    if (right.SqrLength() == 0.0f) {
        right = {1.0f, 0.0f};
    }
    return WorldShape::Box(transform.TransformPoint(offset).XY(), halfExtents, right);
}

}  // namespace engine
