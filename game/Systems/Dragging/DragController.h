// The one drag of the game. A draggable's pointer-down asks it to begin: it gathers everything
// draggable under the pointer, nearest first, and offers the drag in that order until one
// accepts. The pointer-up (or a view that opens) ends it. The InputManager owns the one shared
// instance.
#pragma once

#include <vector>

#include "game/Systems/Dragging/DragSettings.h"

namespace engine {
class Collider2D;
class SceneObject;
}  // namespace engine

class IDraggable;

class DragController {
public:
    explicit DragController(const DragSettings& settings) : settings_(settings) {}

    const DragSettings& Settings() const { return settings_; }

    // Does nothing while a drag is current; otherwise offers the drag to the candidates under
    // the pointer, nearest first.
    void TryBeginDrag();
    // Ends the current drag (its EndDrag is called), if any.
    void TryEndDrag();
    // Forgets the draggable, without calling its EndDrag, if it is the current one: it was
    // deactivated while held.
    void CheckDeactivated(const IDraggable* draggable);

private:
    // A candidate: the object that carries the draggable and its squared 2D distance from the
    // pointer.
    class Result {
    public:
        Result(engine::SceneObject* target, float distance)
            : target_(target), distance_(distance) {}
        engine::SceneObject* Target() const { return target_; }
        float Distance() const { return distance_; }
        // 1 when farther than the other, -1 when nearer, 0 at the same distance.
        int CompareTo(const Result& other) const;

    private:
        engine::SceneObject* target_;
        float distance_;
    };

    bool IsDragging() const { return current_ != nullptr; }
    void DetectTargets();
    void SelectTarget();

    DragSettings settings_;
    IDraggable* current_ = nullptr;
    std::vector<engine::Collider2D*> results_;
    // Kept in ascending distance with no two at the same distance, like an ordered set over the
    // distance; a vector, so that a press allocates nothing once it has grown.
    std::vector<Result> sorted_;
};
