// A box collider: a rectangle of the given size in the object's local units, centred on the
// offset, scaled by the object's world scale and turned with its rotation about the view axis.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vector2 size) : size(size) {}

    // Full width and height; negative values count as zero.
    Vector2 size{1.0f, 1.0f};

    WorldShape ComputeWorldShape() const override;
    Vector2 ShapeParameters() const override { return size; }
};

}  // namespace engine
