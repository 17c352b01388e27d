// A circle collider: its radius is in the object's local units and grows with the larger of the
// object's world x and y scales, so a circle stays a circle under any scale.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius) : radius(radius) {}

    // A negative radius counts as zero.
    float radius = 0.5f;

    WorldShape ComputeWorldShape() const override;
    Vector2 ShapeParameters() const override { return {radius, 0.0f}; }
};

}  // namespace engine
