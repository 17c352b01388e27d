/*
 * Builds circles and boxes with sizes of at least zero and tests pairs that include a box, by
 * nearest point against a circle and by separating axes against another box. ProjectedRadius
 * serves both the axis test and Bounds; it relies on right_ having unit length, which is not
 * enforced here.
 */
#include "engine/physics/WorldShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

WorldShape WorldShape::Circle(Vector2 center, float radius) {
    WorldShape shape;
    shape.kind_ = Kind::Circle;
    shape.center_ = center;
    // With the radius as first argument, std::max lets a NaN through, so IsFinite can still report
    // it.
    shape.radius_ = std::max(radius, 0.0f);
    return shape;
}

WorldShape WorldShape::Box(Vector2 center, Vector2 halfExtents, Vector2 right) {
    WorldShape shape;
    shape.kind_ = Kind::Box;
    shape.center_ = center;
    shape.halfExtents_ = {std::max(halfExtents.x, 0.0f), std::max(halfExtents.y, 0.0f)};
    shape.right_ = right;
    return shape;
}

bool WorldShape::OverlapsWithBox(const WorldShape& other) const {
    if (kind_ == Kind::Circle) {
        return CircleOverlapsBox(*this, other);
    }
    if (other.kind_ == Kind::Circle) {
        return CircleOverlapsBox(other, *this);
    }
    return BoxesOverlap(*this, other);
}

bool WorldShape::CircleOverlapsBox(const WorldShape& circle, const WorldShape& box) {
    // In the box's own frame the nearest point of the box is the centre clamped to its extents.
    Vector2 d = circle.center_ - box.center_;
    // With half extents (2, 1) and a local centre of (5, 0), the nearest point is (2, 0), so a
    // radius of 3 just touches. A centre inside the box is its own nearest point, at distance
    // zero.
    Vector2 local{Vector2::Dot(d, box.right_), Vector2::Dot(d, box.Up())};
    Vector2 nearest{std::clamp(local.x, -box.halfExtents_.x, box.halfExtents_.x),
                    std::clamp(local.y, -box.halfExtents_.y, box.halfExtents_.y)};
    return (local - nearest).SqrLength() <= circle.radius_ * circle.radius_;
}

float WorldShape::ProjectedRadius(Vector2 axis) const {
    return halfExtents_.x * std::abs(Vector2::Dot(right_, axis)) +
           halfExtents_.y * std::abs(Vector2::Dot(Up(), axis));
}

bool WorldShape::BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    // Two boxes are apart exactly when one of their four edge directions separates them.
    const Vector2 axes[] = {a.right_, a.Up(), b.right_, b.Up()};
    Vector2 d = b.center_ - a.center_;
    for (Vector2 axis : axes) {
        // Strictly greater, so boxes that only touch are not separated on that axis.
        if (std::abs(Vector2::Dot(d, axis)) > a.ProjectedRadius(axis) + b.ProjectedRadius(axis)) {
            return false;
        }
    }
    return true;
}

Bounds2D WorldShape::Bounds() const {
    Vector2 reach{radius_, radius_};
    if (kind_ == Kind::Box) {
        // A box with half extents (2, 1) turned by 90 degrees reaches 1 along x and 2 along y.
        reach = {ProjectedRadius({1.0f, 0.0f}), ProjectedRadius({0.0f, 1.0f})};
    }
    return {center_ - reach, center_ + reach};
}

bool WorldShape::IsFinite() const {
    return std::isfinite(center_.x) && std::isfinite(center_.y) && std::isfinite(radius_) &&
           std::isfinite(halfExtents_.x) && std::isfinite(halfExtents_.y) &&
           std::isfinite(right_.x) && std::isfinite(right_.y);
}

}  // namespace engine
