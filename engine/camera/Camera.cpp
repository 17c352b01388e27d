/*
 * Converts points between world, viewport and screen space, using the object's position, the
 * visible half extents and the pixel size. Screen conversions go through viewport space, so the
 * projection lives in one pair of inverse functions. Constructor and destructor keep a static list
 * of live cameras, which Main searches and SetScreenSize updates.
 */
#include "engine/camera/Camera.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

namespace engine {

Camera::Camera() : pixelWidth_(screenWidth_), pixelHeight_(screenHeight_) {
    cameras_.push_back(this);
}

Camera::~Camera() {
    // Without this, Main and SetScreenSize would follow a dangling pointer.
    std::erase(cameras_, this);
    if (main_ == this) {
        main_ = nullptr;
    }
}

void Camera::SetPixelSize(int width, int height) {
    // A zero-sized screen (a minimised window) would make every conversion divide by zero.
    pixelWidth_ = std::max(width, 1);
    pixelHeight_ = std::max(height, 1);
}

float Camera::Aspect() const {
    return static_cast<float>(pixelWidth_) / static_cast<float>(pixelHeight_);
}

Vector2 Camera::HalfExtents() const {
    return {orthographicSize_ * Aspect(), orthographicSize_};
}

// With half height 5 and a 1080 by 1920 screen, the aspect is 0.5625 and the half width 2.8125, so
// a point 2.8125 right of the camera gets x = 0.5 + 0.5 = 1, the right edge.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 eye = GetTransform().Position();
    Vector2 half = HalfExtents();
    return {(world.x - eye.x) / (2.0f * half.x) + 0.5f, (world.y - eye.y) / (2.0f * half.y) + 0.5f,
            world.z - eye.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector3 eye = GetTransform().Position();
    Vector2 half = HalfExtents();
    return {eye.x + (viewport.x - 0.5f) * 2.0f * half.x,
            eye.y + (viewport.y - 0.5f) * 2.0f * half.y, eye.z + viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth_), v.y * static_cast<float>(pixelHeight_), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(pixelWidth_),
                                 screen.y / static_cast<float>(pixelHeight_), screen.z});
}

Camera* Camera::Main() {
    if (main_ != nullptr && main_->IsActive()) {
        return main_;
    }
    // Cameras are appended as they are built, so walking backwards meets the newest first.
    for (auto it = cameras_.rbegin(); it != cameras_.rend(); ++it) {
        if ((*it)->IsActive()) {
            return *it;
        }
    }
    return nullptr;
}

void Camera::SetMain(Camera* camera) {
    main_ = camera;
}

void Camera::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(width, 1);
    screenHeight_ = std::max(height, 1);
    for (Camera* camera : cameras_) {
        camera->SetPixelSize(screenWidth_, screenHeight_);
    }
}

}  // namespace engine
