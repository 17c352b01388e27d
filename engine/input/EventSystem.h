// The pointer (one mouse or finger), the back key and the app focus of one runtime. Front ends
// and test drivers queue raw input here at any time; the runtime runs this as its input stage,
// the first step of the frame, where the queue is turned into pointer events for the objects
// under the finger, the back key's "went down this frame" and focus notifications.
//
// Routing, as players of touch games expect it:
// - What is under the pointer is the topmost UI graphic hit by a raycast; only where no UI
//   element is hit, the topmost collider accepted by `colliderFilter`: the highest sorting layer
//   and order of the sprite renderer on the collider's object (the default layer and order when
//   it has none), or of the outermost drawing group around it; the latest created of equals.
//   Handlers are looked for on that object, then up its parents.
// - A press goes to the down handler found there; that object is the pressed object (an object
//   with only a click handler is pressed too). The release goes to the pressed object wherever
//   the finger is, and a click follows when the click handler under the release is the pressed
//   object and no drag began.
// - A drag begins once the finger has moved `dragThreshold` pixels from the press, and only if
//   a drag handler was found under the press; begin, moves and end all go to that object. When a
//   drag begins on another object than the pressed one, the pressed object hears its release at
//   once. Without a drag handler the finger may wander and still click.
// - Losing focus while the finger is down releases it without a click (a window that loses
//   focus never hears the button come up). A press that comes while one is held, its release
//   lost, first releases the old one the same way.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/input/PointerEventData.h"
#include "engine/math/Vector.h"
#include "engine/physics/ContactFilter.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {

class Collider2D;
class Graphic;
class SceneObject;

class EventSystem : public FrameStage {
public:
    explicit EventSystem(Runtime& runtime) : runtime_(runtime), uiRaycaster_(runtime) {}
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Pixels the finger must travel from the press before a drag begins.
    float dragThreshold = 10.0f;
    // Which colliders the pointer can touch. By default the solid ones of every layer: a
    // trigger's reach (a tower's range) is no place to tap.
    ContactFilter colliderFilter{};

    // Input for the next dispatch, in screen space, in the order it happened.
    void QueuePointerDown(Vector2 screen);
    void QueuePointerMove(Vector2 screen);
    void QueuePointerUp(Vector2 screen);
    void QueueBackKey();
    void QueueFocus(bool focused);

    // Dispatches everything queued so far.
    void RunStage() override;

    // The last known pointer position (it stays where the finger lifted).
    Vector2 PointerPosition() const { return position_; }
    bool PointerHeld() const { return held_; }
    // The back key went down in the dispatch of this frame.
    bool BackKeyDown() const { return backKeyDown_; }
    bool HasFocus() const { return focused_; }
    // Raised during the dispatch when the app gains (true) or loses (false) focus; repeated
    // reports of the same state raise nothing.
    Event<bool> OnFocusChanged;

    // The object the pointer would touch at that screen point (see above), or null. Points off
    // the screen touch nothing.
    SceneObject* Raycast(Vector2 screen);
    SceneObject* PressedObject() const { return pressed_; }
    SceneObject* DraggedObject() const { return dragging_ ? dragTarget_ : nullptr; }

private:
    struct QueuedInput {
        enum class Kind : uint8_t { PointerDown, PointerMove, PointerUp, BackKey, Focus };
        Kind kind;
        Vector2 position;
        bool focused = false;
    };

    void Dispatch(const QueuedInput& input);
    void Press(Vector2 screen);
    void Move(Vector2 screen);
    void Release(Vector2 screen);
    // Lets a held finger go without a click: up to the pressed object, end to the dragged one.
    void CancelPress();
    void ChangeFocus(bool focused);
    void ForgetVanishedObjects();
    // Where a collider's object stands in the draw order (defined with the event system).
    struct DrawRank;
    static DrawRank RankOf(const Collider2D& collider);
    // The collider under the point drawn on top, with its rank; null when there is none.
    Collider2D* TopmostCollider(Vector2 screen, DrawRank& rank);
    PointerEventData Data() const;

    Runtime& runtime_;
    std::vector<QueuedInput> queue_;
    std::vector<QueuedInput> dispatching_;
    std::vector<Collider2D*> hits_;
    // Kept between raycasts, so a press or a release allocates nothing and finds the UI's list
    // as it was while the UI stands.
    UiRaycaster uiRaycaster_;
    std::vector<Graphic*> uiHits_;

    Vector2 position_;
    Vector2 pressPosition_;
    Vector2 delta_;
    bool held_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    SceneObject* pressed_ = nullptr;
    SceneObject* dragTarget_ = nullptr;
    // Runtime::ObjectDeletions when pressed_ and dragTarget_ were last known to exist.
    uint64_t deletionsChecked_ = 0;
    bool backKeyDown_ = false;
    bool focused_ = true;
};

}  // namespace engine
