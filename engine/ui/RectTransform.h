// The layout of a UI element inside its parent's rectangle (the parent element, or the canvas):
// anchors as fractions of the parent, a pivot as a fraction of itself, a size and an anchored
// position (the pivot's offset from the anchor point, in canvas units). With the default anchors
// at (0, 0) the anchored position is measured from the parent's lower-left corner.
//
// The element's object transform carries its position in the parent's canvas units (and its
// rotation and scale), so world positions come from the ordinary transform chain up to the
// canvas and a tower parented to a panel slot shares the slot's coordinates. Changing size,
// anchors or pivot keeps the anchored positions of the element and everything below it.
#pragma once

#include <array>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class SceneObject;

class RectTransform : public Component {
public:
    using RoleOwner = RectTransform;
    static constexpr ComponentRole kRole = ComponentRole::RectTransform;

    RectTransform() { AddRole(kRole); }

    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vector2 anchor) { SetAnchors(anchor, anchorMax_); }
    void SetAnchorMax(Vector2 anchor) { SetAnchors(anchorMin_, anchor); }
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot);
    // The size beyond what the anchors' spread of the parent gives; equal to the size when both
    // anchors are one point.
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 sizeDelta);
    // The rectangle's size in canvas units.
    Vector2 Size() const;
    void SetSize(Vector2 size);

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    // The rectangle in the element's own units, relative to its pivot.
    Rect LocalRect() const;
    // World values go through the canvas, which is brought up to date first.
    Vector3 WorldCenter() const;
    // Corners in the world: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> WorldCorners() const;
    // The axis-aligned world bounds of the corners.
    Rect WorldRect() const;
    bool ContainsWorldPoint(Vector3 world) const;

    // The outermost canvas above the element, or nullptr.
    Canvas* GetCanvas() const;
    // The rectangle of the object's parent in the parent's own units: the parent element's
    // local rectangle, the canvas rectangle, or an empty one at the origin.
    static Rect ParentRect(const SceneObject& object);

private:
    Vector2 AnchorReference() const;
    // The same values in a given parent rectangle (one the parent had before a layout change).
    Vector2 AnchorReferenceIn(const Rect& parent) const;
    Vector2 SizeIn(Vector2 parentSize) const;
    Rect LocalRectIn(Vector2 parentSize) const;
    void PlaceCanvas() const;
    template <class Change>
    void KeepLayout(Change change);
    static void KeepChildrenLayout(const SceneObject& object, Rect before, Rect after);

    Vector2 anchorMin_{0.0f, 0.0f};
    Vector2 anchorMax_{0.0f, 0.0f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
