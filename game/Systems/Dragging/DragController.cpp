#include "game/Systems/Dragging/DragController.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "game/Systems/Dragging/IDraggable.h"
#include "game/Systems/InputManager.h"

int DragController::Result::CompareTo(const Result& other) const {
    if (distance_ > other.distance_) {
        return 1;
    }
    return distance_ < other.distance_ ? -1 : 0;
}

void DragController::TryBeginDrag() {
    if (IsDragging()) {
        return;
    }
    DetectTargets();
    SelectTarget();
}

void DragController::TryEndDrag() {
    if (!IsDragging()) {
        return;
    }
    // Cleared before the call: an end that opens a view (which ends drags) must not end this
    // one twice, and a drag begun from inside it must survive.
    IDraggable* ending = current_;
    current_ = nullptr;
    ending->EndDrag();
}

void DragController::CheckDeactivated(const IDraggable* draggable) {
    if (draggable != nullptr && draggable == current_) {
        current_ = nullptr;
    }
}

void DragController::DetectTargets() {
    const engine::Vector2 pointer = InputManager::MousePosition();
    engine::PhysicsWorld& physics = engine::Runtime::Current().Physics();
    // A press finds each collider at most once: with room for all of them (the pools are made
    // at start), a crowd under the finger never grows the lists in play.
    if (results_.capacity() < physics.ColliderCount()) {
        results_.reserve(physics.ColliderCount());
        sorted_.reserve(physics.ColliderCount());
    }
    physics.OverlapPoint(pointer, settings_.dragFilter, results_);
    sorted_.clear();
    for (engine::Collider2D* collider : results_) {
        // The touch collider sits on a child of the draggable's object. One on a root object
        // has no draggable to offer.
        engine::SceneObject* target = collider->Object().Parent();
        if (target == nullptr) {
            continue;
        }
        const Result result(target, (target->GetTransform().Position().XY() - pointer).SqrLength());
        auto place =
            std::lower_bound(sorted_.begin(), sorted_.end(), result,
                             [](const Result& a, const Result& b) { return a.CompareTo(b) < 0; });
        // Equal distances count as one: the first found stays.
        if (place == sorted_.end() || place->CompareTo(result) != 0) {
            sorted_.insert(place, result);
        }
    }
}

void DragController::SelectTarget() {
    // By index: a BeginDrag that presses again would refill the list.
    for (size_t i = 0; i < sorted_.size() && !IsDragging(); ++i) {
        IDraggable* draggable = sorted_[i].Target()->GetComponent<IDraggable>();
        if (draggable != nullptr && draggable->BeginDrag()) {
            current_ = draggable;
        }
    }
}
