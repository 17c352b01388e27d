// The pointer as the game sees it: the camera that shows the playfield, the pointer's world
// position, the shared DragController, the pick-by-pointer queries for taps on stacked objects
// and the world-to-canvas conversion that overlays use. A scene component of the game scene,
// created with the camera before the managers are initialized; its Instance lives as long as it.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/ContactFilter.h"
#include "engine/scene/Component.h"
#include "game/Systems/Dragging/DragController.h"
#include "game/Systems/Dragging/DragSettings.h"
#include "game/Systems/GameSession.h"

namespace engine {
class Camera;
class Collider2D;
class RectTransform;
class Transform;
}  // namespace engine

class InputManager : public engine::Component {
public:
    InputManager(engine::Camera* sceneCamera, const DragSettings& dragSettings);
    ~InputManager() override;

    static ::DragController* DragController() { return dragControllerShared_; }
    static InputManager* Instance() { return instance_; }
    static engine::Camera* MainCamera();
    // The pointer's screen position seen through the scene camera, as a world point; the origin
    // while no scene camera is there to see it.
    static engine::Vector2 MousePosition();

    // Of the objects whose colliders under the pointer pass the filter (each collider stands for
    // its parent), the nearest to the pointer, or the lowest in the world; the first found wins a
    // tie. Null when nothing is under the pointer.
    engine::Transform* GetClosestTarget(const engine::ContactFilter& filter);
    engine::Transform* GetLowestTarget(const engine::ContactFilter& filter);

    // A world point (or the position of a target) as canvas units from the lower-left corner of
    // the canvas rectangle: its viewport position through the scene camera times the canvas size.
    static engine::Vector2 GetPositionInCanvas(engine::Vector3 point,
                                               const engine::RectTransform& canvas);
    static engine::Vector2 GetPositionInCanvas(const engine::Transform& target,
                                               const engine::RectTransform& canvas);

private:
    // The parents of the colliders under the pointer that pass the filter, in the order found.
    void FindTargets(const engine::ContactFilter& filter);

    static inline SessionValue<::DragController*> dragControllerShared_{nullptr};
    static inline SessionValue<InputManager*> instance_{nullptr};

    engine::Camera* sceneCamera_;
    DragSettings dragSettings_;
    std::unique_ptr<::DragController> dragController_;
    std::vector<engine::Collider2D*> results_;
    std::vector<engine::Transform*> targets_;
};
