/*
 * Fits a screen canvas to its camera's view and answers which canvas an object belongs to. Refresh
 * compares a snapshot of its inputs with the one stored last time, and on a difference works out
 * the scale factor, resizes the layout, then moves the object. Conversions between world and
 * canvas points refresh first, so they use the current size and pose. The static lookups only walk
 * up the parents and change nothing.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Camera* Canvas::GetCamera() const {
    return worldCamera != nullptr ? worldCamera : Camera::Main();
}

// The centre of the view, viewport (0.5, 0.5), becomes (540, 960) on a 1080 × 1920 canvas. Without
// a camera the world x and y come back unconverted.
Vector2 Canvas::GetPositionInCanvas(Vector3 world) {
    Refresh();
    Camera* camera = GetCamera();
    if (camera == nullptr) {
        return world.XY();
    }
    Vector3 viewport = camera->WorldToViewportPoint(world);
    return {viewport.x * size_.x, viewport.y * size_.y};
}

Vector3 Canvas::CanvasToWorldPoint(Vector2 canvasPoint) {
    Refresh();
    return GetTransform().TransformPoint(Vector3{canvasPoint});
}

void Canvas::Refresh() {
    if (worldSpace || overrideSorting) {
        return;
    }
    Camera* camera = GetCamera();
    // The flag makes a nested call return at once, should a step below lead back here before the
    // new placement is recorded.
    if (camera == nullptr || refreshing_) {
        return;
    }
    if (CurrentPlacement(*camera) == placedFor_) {
        return;
    }
    refreshing_ = true;
    float pixelWidth = static_cast<float>(camera->PixelWidth());
    float pixelHeight = static_cast<float>(camera->PixelHeight());
    // Blending the logarithms makes opposite ratios cancel out. At 2160 × 960 pixels the logs are
    // 1 and -1, so a match of 0.5 gives 2^0 = 1 and a canvas of 2160 × 960 units.
    float logWidth = std::log2(pixelWidth / referenceResolution.x);
    float logHeight = std::log2(pixelHeight / referenceResolution.y);
    scaleFactor_ = std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
    Vector2 size{pixelWidth / scaleFactor_, pixelHeight / scaleFactor_};
    if (size != size_) {
        Resize(size);
    }
    Vector2 half = camera->HalfExtents();
    // Uses the size just set, so this must follow the resize. A half height of 9.6 over 1920 units
    // gives 0.01 world units per canvas unit.
    float worldPerUnit = 2.0f * half.y / size_.y;
    Transform& transform = GetTransform();
    Vector3 corner = camera->ViewportToWorldPoint({0.0f, 0.0f, planeDistance});
    transform.SetRotation(Quaternion::Identity());
    // Dividing by the parent's world scale cancels it, so a scaled parent does not change how much
    // of the view the canvas covers.
    Vector3 parentScale = Object().Parent() != nullptr
                              ? Object().Parent()->GetTransform().LossyScale()
                              : Vector3::One();
    transform.SetLocalScale(
        {worldPerUnit / parentScale.x, worldPerUnit / parentScale.y, 1.0f / parentScale.z});
    transform.SetPosition(corner);
    // Taken again after the moves above, because they raise the pose version; the snapshot from
    // before them would never match and every call would place the canvas anew.
    placedFor_ = CurrentPlacement(*camera);
    refreshing_ = false;
}

Canvas::Placement Canvas::CurrentPlacement(const Camera& camera) const {
    return {&camera,
            camera.PixelWidth(),
            camera.PixelHeight(),
            camera.OrthographicSize(),
            camera.GetTransform().Position(),
            referenceResolution,
            matchWidthOrHeight,
            planeDistance,
            GetTransform().WorldPoseVersion()};
}

// Anchored positions are measured against the parent rectangle, so all of them are read while the
// old size still holds and written back once the new one is in force.
void Canvas::Resize(Vector2 size) {
    std::vector<RectTransform*> elements;
    for (SceneObject* child : Object().Children()) {
        child->GetComponentsInChildren(elements, true);
    }
    std::vector<Vector2> anchored;
    anchored.reserve(elements.size());
    for (RectTransform* element : elements) {
        anchored.push_back(element->AnchoredPosition());
    }
    size_ = size;
    // Parents come before their children, so each restores against its parent's new size.
    for (size_t i = 0; i < elements.size(); ++i) {
        elements[i]->SetAnchoredPosition(anchored[i]);
    }
}

SortKey Canvas::Key() const {
    return {sortingLayer, sortingOrder, GetTransform().Position().z, creation_};
}

// Each canvas met on the way up replaces the one before, so the last one kept is the outermost.
Canvas* Canvas::RootCanvasOf(const SceneObject& object) {
    Canvas* found = nullptr;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        if (auto* canvas = o->GetComponent<Canvas>()) {
            found = canvas;
        }
    }
    return found;
}

Canvas* Canvas::SortingCanvasOf(const SceneObject& object) {
    Canvas* found = nullptr;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        if (auto* canvas = o->GetComponent<Canvas>()) {
            // The first canvas that sorts on its own ends the walk, even with others above it.
            if (canvas->worldSpace || canvas->overrideSorting) {
                return canvas;
            }
            found = canvas;
        }
    }
    return found;
}

}  // namespace engine
