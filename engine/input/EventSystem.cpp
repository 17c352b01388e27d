#include "engine/input/EventSystem.h"

#include <array>

#include "engine/camera/Camera.h"
#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {

namespace {

template <class Handler>
bool HasHandler(const SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (component->IsActive() && dynamic_cast<Handler*>(component.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

// The object itself or the nearest one above it with an active handler of that kind.
template <class Handler>
SceneObject* FindHandler(SceneObject* start) {
    for (SceneObject* object = start; object != nullptr; object = object->Parent()) {
        if (HasHandler<Handler>(*object)) {
            return object;
        }
    }
    return nullptr;
}

// Calls every active handler of that kind on the object. The list is taken first, so handlers
// that add components do not disturb it; one deactivated by an earlier handler is skipped.
template <class Handler>
void Execute(SceneObject* target, const PointerEventData& data,
             void (Handler::*method)(const PointerEventData&)) {
    if (target == nullptr || target->IsDestroyed()) {
        return;
    }
    // An object rarely carries more than a few handlers of one kind: they are listed on the
    // stack, and only a crowd beyond that goes to the heap.
    constexpr size_t kOnStack = 8;
    std::array<Component*, kOnStack> nearby{};
    std::vector<Component*> crowd;
    size_t count = 0;
    for (const auto& component : target->Components()) {
        if (dynamic_cast<Handler*>(component.get()) == nullptr) {
            continue;
        }
        if (count < kOnStack) {
            nearby[count] = component.get();
        } else {
            crowd.push_back(component.get());
        }
        ++count;
    }
    for (size_t i = 0; i < count; ++i) {
        Component* component = i < kOnStack ? nearby[i] : crowd[i - kOnStack];
        if (component->IsActive()) {
            (dynamic_cast<Handler*>(component)->*method)(data);
        }
    }
}

}  // namespace

// Where the collider stands in the draw order: the sorting layer and order of the sprite on its
// object (the default layer and order when it draws none), or of the outermost drawing group
// around it, since the group is drawn as one there; the latest created is on top of equals.
struct EventSystem::DrawRank {
    int layer = 0;
    int order = 0;
    uint64_t creation = 0;

    bool Above(const DrawRank& other) const {
        if (layer != other.layer) {
            return layer > other.layer;
        }
        if (order != other.order) {
            return order > other.order;
        }
        return creation > other.creation;
    }
};

EventSystem::DrawRank EventSystem::RankOf(const Collider2D& collider) {
    DrawRank rank;
    rank.creation = collider.CreationIndex();
    const SceneObject& object = collider.Object();
    if (auto* renderer = object.GetComponent<SpriteRenderer>(); renderer && renderer->enabled) {
        rank.layer = renderer->sortingLayer;
        rank.order = renderer->sortingOrder;
    }
    for (const SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        if (auto* group = at->GetComponent<SortingGroup>(); group && group->enabled) {
            rank.layer = group->sortingLayer;
            rank.order = group->sortingOrder;
        }
    }
    return rank;
}

void EventSystem::QueuePointerDown(Vector2 screen) {
    queue_.push_back({QueuedInput::Kind::PointerDown, screen});
}

void EventSystem::QueuePointerMove(Vector2 screen) {
    queue_.push_back({QueuedInput::Kind::PointerMove, screen});
}

void EventSystem::QueuePointerUp(Vector2 screen) {
    queue_.push_back({QueuedInput::Kind::PointerUp, screen});
}

void EventSystem::QueueBackKey() {
    queue_.push_back({QueuedInput::Kind::BackKey, {}});
}

void EventSystem::QueueFocus(bool focused) {
    queue_.push_back({QueuedInput::Kind::Focus, {}, focused});
}

void EventSystem::RunStage() {
    backKeyDown_ = false;
    ForgetVanishedObjects();
    // Input queued by the handlers themselves waits for the next frame.
    dispatching_.swap(queue_);
    for (size_t i = 0; i < dispatching_.size(); ++i) {
        const QueuedInput& input = dispatching_[i];
        // A window reports many moves per frame; only where the finger ended up matters, and
        // the delta still covers the whole way.
        const bool movesOnAgain = i + 1 < dispatching_.size() &&
                                  dispatching_[i + 1].kind == QueuedInput::Kind::PointerMove;
        if (input.kind == QueuedInput::Kind::PointerMove && movesOnAgain) {
            continue;
        }
        Dispatch(input);
    }
    dispatching_.clear();
}

void EventSystem::Dispatch(const QueuedInput& input) {
    switch (input.kind) {
        case QueuedInput::Kind::PointerDown:
            Press(input.position);
            break;
        case QueuedInput::Kind::PointerMove:
            Move(input.position);
            break;
        case QueuedInput::Kind::PointerUp:
            Release(input.position);
            break;
        case QueuedInput::Kind::BackKey:
            backKeyDown_ = true;
            break;
        case QueuedInput::Kind::Focus:
            ChangeFocus(input.focused);
            break;
    }
}

void EventSystem::Press(Vector2 screen) {
    if (held_) {
        CancelPress();
    }
    position_ = screen;
    pressPosition_ = screen;
    delta_ = {};
    held_ = true;
    dragging_ = false;
    eligibleForClick_ = true;
    SceneObject* hit = Raycast(screen);
    SceneObject* downTarget = FindHandler<IPointerDownHandler>(hit);
    pressed_ = downTarget != nullptr ? downTarget : FindHandler<IPointerClickHandler>(hit);
    dragTarget_ = FindHandler<IDragHandler>(hit);
    Execute<IPointerDownHandler>(downTarget, Data(), &IPointerDownHandler::OnPointerDown);
}

void EventSystem::Move(Vector2 screen) {
    delta_ = screen - position_;
    position_ = screen;
    if (!held_ || delta_ == Vector2{}) {
        return;
    }
    if (!dragging_ && dragTarget_ != nullptr &&
        (screen - pressPosition_).SqrLength() >= dragThreshold * dragThreshold) {
        dragging_ = true;
        eligibleForClick_ = false;
        Execute<IBeginDragHandler>(dragTarget_, Data(), &IBeginDragHandler::OnBeginDrag);
        if (pressed_ != dragTarget_) {
            // The drag takes the finger over; what was pressed springs back now.
            Execute<IPointerUpHandler>(pressed_, Data(), &IPointerUpHandler::OnPointerUp);
            pressed_ = nullptr;
        }
    }
    if (dragging_) {
        Execute<IDragHandler>(dragTarget_, Data(), &IDragHandler::OnDrag);
    }
}

void EventSystem::Release(Vector2 screen) {
    if (screen != position_) {
        Move(screen);
    }
    if (!held_) {
        return;
    }
    SceneObject* clickTarget = FindHandler<IPointerClickHandler>(Raycast(screen));
    const PointerEventData data = Data();
    SceneObject* pressed = pressed_;
    SceneObject* dragged = dragging_ ? dragTarget_ : nullptr;
    const bool click = eligibleForClick_ && pressed != nullptr && pressed == clickTarget;
    held_ = false;
    dragging_ = false;
    eligibleForClick_ = false;
    pressed_ = nullptr;
    dragTarget_ = nullptr;
    Execute<IPointerUpHandler>(pressed, data, &IPointerUpHandler::OnPointerUp);
    if (click) {
        Execute<IPointerClickHandler>(pressed, data, &IPointerClickHandler::OnPointerClick);
    }
    if (dragged != nullptr) {
        Execute<IEndDragHandler>(dragged, data, &IEndDragHandler::OnEndDrag);
    }
}

void EventSystem::CancelPress() {
    eligibleForClick_ = false;
    const PointerEventData data = Data();
    SceneObject* pressed = pressed_;
    SceneObject* dragged = dragging_ ? dragTarget_ : nullptr;
    held_ = false;
    dragging_ = false;
    pressed_ = nullptr;
    dragTarget_ = nullptr;
    Execute<IPointerUpHandler>(pressed, data, &IPointerUpHandler::OnPointerUp);
    if (dragged != nullptr) {
        Execute<IEndDragHandler>(dragged, data, &IEndDragHandler::OnEndDrag);
    }
}

void EventSystem::ChangeFocus(bool focused) {
    if (focused == focused_) {
        return;
    }
    focused_ = focused;
    if (!focused && held_) {
        CancelPress();
    }
    OnFocusChanged.Raise(focused);
}

void EventSystem::ForgetVanishedObjects() {
    // Objects are deleted at the end of a frame, so one kept from an earlier frame may be gone;
    // it is looked for among the live objects before anything is sent to it. While no frame has
    // deleted objects since the last look, the pointers still hold and the flag is enough.
    const bool deleted = runtime_.ObjectDeletions() != deletionsChecked_;
    deletionsChecked_ = runtime_.ObjectDeletions();
    auto vanished = [&](const SceneObject* object) {
        return deleted ? !runtime_.IsAlive(object) : object->IsDestroyed();
    };
    if (pressed_ != nullptr && vanished(pressed_)) {
        pressed_ = nullptr;
    }
    if (dragTarget_ != nullptr && vanished(dragTarget_)) {
        dragTarget_ = nullptr;
        dragging_ = false;
    }
}

SceneObject* EventSystem::Raycast(Vector2 screen) {
    Camera* camera = Camera::Main();
    if (camera == nullptr || screen.x < 0.0f || screen.y < 0.0f ||
        screen.x > static_cast<float>(camera->PixelWidth()) ||
        screen.y > static_cast<float>(camera->PixelHeight())) {
        return nullptr;
    }
    uiRaycaster_.RaycastAll(screen, uiHits_);
    Graphic* graphic = uiHits_.empty() ? nullptr : uiHits_.front();
    DrawRank colliderRank;
    Collider2D* collider = TopmostCollider(screen, colliderRank);
    if (graphic == nullptr) {
        return collider != nullptr ? &collider->Object() : nullptr;
    }
    // The interface comes first, unless the collider's object is drawn above the canvas of the
    // graphic (a tower parked on the HUD's panel is picked up, not the panel under it).
    if (collider != nullptr) {
        if (const Canvas* canvas = Canvas::SortingCanvasOf(graphic->Object())) {
            const DrawRank canvasRank{canvas->sortingLayer, canvas->sortingOrder, 0};
            if (colliderRank.layer != canvasRank.layer ? colliderRank.layer > canvasRank.layer
                                                       : colliderRank.order > canvasRank.order) {
                return &collider->Object();
            }
        }
    }
    return &graphic->Object();
}

Collider2D* EventSystem::TopmostCollider(Vector2 screen, DrawRank& rank) {
    Camera* camera = Camera::Main();
    const Vector2 world = camera->ScreenToWorldPoint(Vector3{screen}).XY();
    if (runtime_.Physics().OverlapPoint(world, colliderFilter, hits_) == 0) {
        return nullptr;
    }
    Collider2D* top = hits_.front();
    rank = RankOf(*top);
    for (size_t i = 1; i < hits_.size(); ++i) {
        const DrawRank other = RankOf(*hits_[i]);
        if (other.Above(rank)) {
            top = hits_[i];
            rank = other;
        }
    }
    return top;
}

PointerEventData EventSystem::Data() const {
    return {position_, pressPosition_, delta_, pressed_, dragging_};
}

}  // namespace engine
