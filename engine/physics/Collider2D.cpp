#include "engine/physics/Collider2D.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Joining the world here is safe although the object is attached just after construction:
// nothing steps or queries the world in between, and an unattached collider never participates.
Collider2D::Collider2D() {
    AddRole(kRole);
    Runtime::Current().Physics().Add(*this);
}

Collider2D::~Collider2D() {
    // Objects that were already marked destroyed when the runtime shuts down are deleted
    // without OnDestroy; they still have to leave the world.
    if (world_ != nullptr) {
        world_->Remove(*this, false);
    }
}

void Collider2D::SetEnabled(bool enabled) {
    if (enabled != enabled_) {
        enabled_ = enabled;
        OnActiveChanged();
    }
}

void Collider2D::OnActiveChanged() {
    if (world_ != nullptr) {
        world_->NoteParticipationChange(*this);
    }
}

void Collider2D::OnDestroy() {
    if (world_ != nullptr) {
        world_->Remove(*this, true);
    }
}

}  // namespace engine
