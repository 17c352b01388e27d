#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <utility>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

Vector2 Multiply(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

// Layout changes move the anchor point of this element and resize the parent rectangle of
// everything below; each element keeps its anchored position, measured in the rectangle it was
// laid out in before the change and set again in the one it has after it. The walk carries both
// rectangles down the tree instead of recording every element first, so a change allocates
// nothing.
template <class Change>
void RectTransform::KeepLayout(Change change) {
    const Rect parent = ParentRect(Object());
    const Vector2 anchored = GetTransform().LocalPosition().XY() - AnchorReferenceIn(parent);
    const Rect before = LocalRectIn(parent.Size());
    change();
    SetAnchoredPosition(anchored);
    KeepChildrenLayout(Object(), before, LocalRect());
}

void RectTransform::KeepChildrenLayout(const SceneObject& object, Rect before, Rect after) {
    for (SceneObject* child : object.Children()) {
        auto* element = child->GetComponent<RectTransform>();
        if (element == nullptr) {
            // What lies below lays out in this object's canvas, or at the origin: unchanged.
            const Canvas* canvas = child->GetComponent<Canvas>();
            const Rect own = canvas != nullptr ? canvas->LocalRect() : Rect{};
            KeepChildrenLayout(*child, own, own);
            continue;
        }
        Transform& transform = element->GetTransform();
        const Vector3 local = transform.LocalPosition();
        const Vector2 anchored = local.XY() - element->AnchorReferenceIn(before);
        const Vector2 placed = element->AnchorReferenceIn(after) + anchored;
        transform.SetLocalPosition({placed.x, placed.y, local.z});
        KeepChildrenLayout(*child, element->LocalRectIn(before.Size()),
                           element->LocalRectIn(after.Size()));
    }
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    KeepLayout([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::SetPivot(Vector2 pivot) {
    KeepLayout([&] { pivot_ = pivot; });
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    KeepLayout([&] { sizeDelta_ = sizeDelta; });
}

Vector2 RectTransform::Size() const {
    return SizeIn(ParentRect(Object()).Size());
}

Vector2 RectTransform::SizeIn(Vector2 parentSize) const {
    return sizeDelta_ + Multiply(anchorMax_ - anchorMin_, parentSize);
}

void RectTransform::SetSize(Vector2 size) {
    Vector2 parentSize = ParentRect(Object()).Size();
    SetSizeDelta(size - Multiply(anchorMax_ - anchorMin_, parentSize));
}

Vector2 RectTransform::AnchorReference() const {
    return AnchorReferenceIn(ParentRect(Object()));
}

Vector2 RectTransform::AnchorReferenceIn(const Rect& parent) const {
    Vector2 fraction{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                     anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return parent.Min() + Multiply(fraction, parent.Size());
}

Vector2 RectTransform::AnchoredPosition() const {
    return GetTransform().LocalPosition().XY() - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Transform& transform = GetTransform();
    Vector2 local = AnchorReference() + position;
    transform.SetLocalPosition({local.x, local.y, transform.LocalPosition().z});
}

Rect RectTransform::LocalRect() const {
    return LocalRectIn(ParentRect(Object()).Size());
}

Rect RectTransform::LocalRectIn(Vector2 parentSize) const {
    Vector2 size = SizeIn(parentSize);
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::PlaceCanvas() const {
    if (Canvas* canvas = GetCanvas()) {
        canvas->Refresh();
    }
}

Vector3 RectTransform::WorldCenter() const {
    PlaceCanvas();
    return GetTransform().TransformPoint(Vector3{LocalRect().Center()});
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    PlaceCanvas();
    Rect r = LocalRect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.x, r.y}), t.TransformPoint({r.x, r.y + r.height}),
            t.TransformPoint({r.x + r.width, r.y + r.height}),
            t.TransformPoint({r.x + r.width, r.y})};
}

Rect RectTransform::WorldRect() const {
    auto corners = WorldCorners();
    Vector2 lo = corners[0].XY();
    Vector2 hi = lo;
    for (const Vector3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsWorldPoint(Vector3 world) const {
    PlaceCanvas();
    // An element shrunk to nothing (a pop-in starting from scale 0) covers no point; the inverse
    // of its transform would map every point onto its pivot.
    const Vector3 scale = GetTransform().LossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f) {
        return false;
    }
    Vector3 local = GetTransform().InverseTransformPoint(world);
    return LocalRect().Contains(local.XY());
}

Canvas* RectTransform::GetCanvas() const {
    return Canvas::RootCanvasOf(Object());
}

Rect RectTransform::ParentRect(const SceneObject& object) {
    const SceneObject* parent = object.Parent();
    if (parent == nullptr) {
        return {};
    }
    if (auto* element = parent->GetComponent<RectTransform>()) {
        return element->LocalRect();
    }
    if (auto* canvas = parent->GetComponent<Canvas>()) {
        return canvas->LocalRect();
    }
    return {};
}

}  // namespace engine
