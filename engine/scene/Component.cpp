#include "engine/scene/Component.h"

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Component::~Component() {
    if (object_ != nullptr && Runtime::HasCurrent()) {
        StopAllRoutines();
    }
}

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}

RoutineHandle Component::StartRoutine(Routine routine, const char* name) {
    startedRoutines_ = true;
    return object_->GetRuntime().Routines().Start(this, std::move(routine), name);
}

void Component::StopRoutine(RoutineHandle& handle) {
    object_->GetRuntime().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    // A routine's children are started by the routine, so they belong to a component that
    // started one.
    if (!startedRoutines_) {
        return;
    }
    object_->GetRuntime().Routines().StopAll(this);
}

}  // namespace engine
