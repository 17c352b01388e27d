// A collider's shape placed in the world plane: a circle, or a box turned with its object, in
// world units. Colliders build it from their object's transform as it stands; the physics world
// tests overlaps on it. Touching counts as overlapping, so a point on an edge is inside.
#pragma once

#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/physics/Bounds2D.h"

namespace engine {

class WorldShape {
public:
    WorldShape() = default;

    // A negative radius counts as zero: a circle of radius zero is its centre point.
    static WorldShape Circle(Vector2 center, float radius);
    // `halfExtents` along the box's own axes; `right` is its x axis in the world (unit length).
    // Negative extents count as zero.
    static WorldShape Box(Vector2 center, Vector2 halfExtents, Vector2 right);

    bool Overlaps(const WorldShape& other) const {
        // Two circles (a tower's range and an enemy) are the common case: tested right here.
        if (kind_ == Kind::Circle && other.kind_ == Kind::Circle) {
            const float reach = radius_ + other.radius_;
            return (center_ - other.center_).SqrLength() <= reach * reach;
        }
        return OverlapsWithBox(other);
    }
    Bounds2D Bounds() const;
    // False when any value is infinite or not a number; such a shape overlaps nothing.
    bool IsFinite() const;
    // Same kind and same numbers: a collider whose shape compares equal has not moved.
    bool operator==(const WorldShape&) const = default;

private:
    enum class Kind : uint8_t { Circle, Box };

    // Overlaps when at least one of the two is a box.
    bool OverlapsWithBox(const WorldShape& other) const;
    static bool CircleOverlapsBox(const WorldShape& circle, const WorldShape& box);
    static bool BoxesOverlap(const WorldShape& a, const WorldShape& b);
    Vector2 Up() const { return {-right_.y, right_.x}; }
    // Half the box's extent along a world axis.
    float ProjectedRadius(Vector2 axis) const;

    Kind kind_ = Kind::Circle;
    Vector2 center_{};
    float radius_ = 0.0f;
    Vector2 halfExtents_{};
    Vector2 right_{1.0f, 0.0f};
};

}  // namespace engine
