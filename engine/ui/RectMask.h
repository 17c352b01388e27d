// Clips the UI below its object to its own rectangle: graphics under it are drawn only inside
// it and are hit by UI raycasts only there. A scrolling row of pages sits under one, so the
// pages beside the shown one stay hidden until they slide in. Masks nest by intersecting.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class SceneObject;

class RectMask : public Component {
public:
    using RoleOwner = RectMask;
    static constexpr ComponentRole kRole = ComponentRole::RectMask;

    RectMask() { AddRole(kRole); }

    bool enabled = true;

    // The world rectangle that the masks at and above the object leave visible, or false when
    // none is above it. Masks without a rectangle of their own are passed over.
    static bool ClipOf(const SceneObject& object, Rect& clip);
    // Whether the world point is inside every mask at and above the object.
    static bool Reveals(const SceneObject& object, Vector2 world);
};

}  // namespace engine
