// Base of every behaviour attached to a scene object. A component that wants the frame tick
// overrides Tick(), which runs while its object is active in the tree; it also owns the routines
// it starts, which die with it or when its object is deactivated.
#pragma once

#include "engine/routine/Routine.h"

namespace engine {

class SceneObject;
class Transform;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    // Its object is active in the tree and not destroyed. Kept by the object on every change,
    // so the frame loop asks each component without reaching into its object.
    bool IsActive() const { return active_; }

    // Runs once per frame, in component creation order, while the object is active in the tree.
    virtual void Tick() {}
    // Called when the object becomes active or inactive in the tree (not at creation).
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Called once when the object is destroyed, before the component is deleted.
    virtual void OnDestroy() {}

    // Runs the routine at once up to its first suspension; the handle may be stopped later.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

private:
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    bool active_ = false;
};

}  // namespace engine
