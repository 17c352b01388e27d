// Base of every behaviour attached to a scene object. A component that wants the frame tick
// overrides Tick(), which runs while its object is active in the tree; one that has work to do
// once, when every object of its scene is built and initialized, overrides Start(). It also owns
// the routines it starts, which die with it or when its object is deactivated.
#pragma once

#include <cstdint>

#include "engine/routine/Routine.h"

namespace engine {

class SceneObject;
class Transform;

// The kinds the draw list, the raycasts and the input walk ask about on every visit, as bits a
// component carries: each of those classes adds its own bit in its constructor, so a subclass
// carries its bases' bits too, and asking is one test instead of a cast. Such a class names
// itself `RoleOwner` and its bit `kRole`; GetComponent uses the bit only when asked for exactly
// the owner (a subclass inherits the bit but is not every component that has it).
enum class ComponentRole : uint16_t {
    SpriteRenderer = 1 << 0,
    Graphic = 1 << 1,
    Image = 1 << 2,
    Text = 1 << 3,
    Canvas = 1 << 4,
    SortingGroup = 1 << 5,
    CanvasGroup = 1 << 6,
    RectTransform = 1 << 7,
    Collider2D = 1 << 8,
    RectMask = 1 << 9,
};

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    SceneObject& Object() const { return *object_; }
    bool HasRole(ComponentRole role) const { return (roles_ & static_cast<uint16_t>(role)) != 0; }
    Transform& GetTransform() const;
    // Its object is active in the tree and not destroyed. Kept by the object on every change,
    // so the frame loop asks each component without reaching into its object.
    bool IsActive() const { return active_; }

    // Runs once, in the frame loop right before the component's first Tick would run: the first
    // frame its object is active in the tree, at its place in creation order (so a component
    // added during a frame's ticks starts in the next). A component that overrides only Start
    // leaves the frame loop once started.
    virtual void Start() {}
    // Runs once per frame, in component creation order, while the object is active in the tree.
    virtual void Tick() {}
    // Runs before a frame is drawn, in creation order, for components active then: work that
    // only the picture needs (a skeleton's pose), so a headless run never does it. Frames that
    // are not drawn do not call it.
    virtual void PrepareDraw() {}
    // Called when the object becomes active or inactive in the tree (not at creation).
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Called once when the object is destroyed, before the component is deleted.
    virtual void OnDestroy() {}
    // Called right as IsActive() changes (attachment to an active object, activation of the
    // object or an ancestor, destruction), before any OnEnable or OnDisable runs: for the
    // runtime's own bookkeeping (the physics world keeps the colliders that take part), so it
    // must not run game code.
    virtual void OnActiveChanged() {}

    // Runs the routine at once up to its first suspension; the handle may be stopped later. The
    // name (a literal) is what a log line describing the routine calls it.
    RoutineHandle StartRoutine(Routine routine, const char* name = "");
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

protected:
    void AddRole(ComponentRole role) { roles_ |= static_cast<uint16_t>(role); }

private:
    friend class SceneObject;
    friend class Runtime;
    // Whether the frame loop still has work for it: a Tick, or a Start not yet run.
    bool WantsFrames() const { return ticks_ || !started_; }

    SceneObject* object_ = nullptr;
    bool active_ = false;
    uint16_t roles_ = 0;
    bool ticks_ = false;
    bool started_ = true;
    // Whether it ever started a routine: switching an object off stops its components' routines,
    // and most components never start one, so they skip the scheduler's search.
    bool startedRoutines_ = false;
    // On the runtime's tick list (which may still hold it for a while after it was switched off).
    bool inTickList_ = false;
    // Its place in creation order among the components that tick or start, from 1; 0 for the
    // others.
    uint64_t tickOrder_ = 0;
};

}  // namespace engine
