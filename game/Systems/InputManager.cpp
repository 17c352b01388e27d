/*
 * Turns the pointer into world positions and finds which object lies under it. The static
 * functions reach the scene camera through the current instance and return null or the origin
 * without one. Both target queries first refill the same two member lists through FindTargets and
 * then scan them, so each call discards the candidates of the one before.
 */
#include "game/Systems/InputManager.h"

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

// dragSettings_ is declared before dragController_, so it is already filled when the controller is
// built from it.
InputManager::InputManager(engine::Camera* sceneCamera, const DragSettings& dragSettings)
    : sceneCamera_(sceneCamera),
      dragSettings_(dragSettings),
      dragController_(std::make_unique<::DragController>(dragSettings_)) {
    instance_ = this;
    dragControllerShared_ = dragController_.get();
}

InputManager::~InputManager() {
    // Only the manager that the statics still name clears them, so one constructed later keeps its
    // own registration.
    if (instance_ == this) {
        instance_ = nullptr;
        dragControllerShared_ = nullptr;
    }
}

engine::Camera* InputManager::MainCamera() {
    return instance_ != nullptr ? instance_->sceneCamera_ : nullptr;
}

engine::Vector2 InputManager::MousePosition() {
    engine::Camera* camera = MainCamera();
    if (camera == nullptr) {
        return {};
    }
    const engine::Vector2 screen = engine::Runtime::Current().Input().PointerPosition();
    return camera->ScreenToWorldPoint(engine::Vector3{screen}).XY();
}

void InputManager::FindTargets(const engine::ContactFilter& filter) {
    engine::Runtime::Current().Physics().OverlapPoint(MousePosition(), filter, results_);
    targets_.clear();
    for (engine::Collider2D* collider : results_) {
        // A collider without a parent is skipped, and a parent with two hit colliders is listed
        // twice, which changes neither query's answer.
        if (engine::SceneObject* parent = collider->Object().Parent()) {
            targets_.push_back(&parent->GetTransform());
        }
    }
}

engine::Transform* InputManager::GetClosestTarget(const engine::ContactFilter& filter) {
    FindTargets(filter);
    const engine::Vector2 pointer = MousePosition();
    engine::Transform* closest = nullptr;
    float closestDistance = 0.0f;
    for (engine::Transform* target : targets_) {
        const float distance = (target->Position().XY() - pointer).SqrLength();
        // Squared distances sort like real ones without needing a root: offsets (3, 4) and (0, 6)
        // compare as 25 and 36.
        if (closest == nullptr || distance < closestDistance) {
            closest = target;
            closestDistance = distance;
        }
    }
    return closest;
}

engine::Transform* InputManager::GetLowestTarget(const engine::ContactFilter& filter) {
    FindTargets(filter);
    engine::Transform* lowest = nullptr;
    for (engine::Transform* target : targets_) {
        if (lowest == nullptr || target->Position().y < lowest->Position().y) {
            lowest = target;
        }
    }
    return lowest;
}

engine::Vector2 InputManager::GetPositionInCanvas(engine::Vector3 point,
                                                  const engine::RectTransform& canvas) {
    engine::Camera* camera = MainCamera();
    if (camera == nullptr) {
        return {};
    }
    // Viewport coordinates run from 0 to 1 across the view, so (0.5, 0.25) on an 800 by 400 canvas
    // gives (400, 100).
    const engine::Vector3 viewport = camera->WorldToViewportPoint(point);
    const engine::Vector2 size = canvas.Size();
    return {viewport.x * size.x, viewport.y * size.y};
}

engine::Vector2 InputManager::GetPositionInCanvas(const engine::Transform& target,
                                                  const engine::RectTransform& canvas) {
    return GetPositionInCanvas(target.Position(), canvas);
}
