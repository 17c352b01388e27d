/*
 * Feeds pointer, back key and focus input into the event system's queue, turning world points into
 * screen points first; handlers hear nothing until the next RunStage.
 */
#include "engine/input/InputDriver.h"

#include "engine/camera/Camera.h"
#include "engine/input/EventSystem.h"

namespace engine {

void InputDriver::PointerDown(Vector2 screen) {
    input_.QueuePointerDown(screen);
}

void InputDriver::PointerMove(Vector2 screen) {
    input_.QueuePointerMove(screen);
}

void InputDriver::PointerUp(Vector2 screen) {
    input_.QueuePointerUp(screen);
}

bool InputDriver::PointerDownWorld(Vector2 world) {
    Vector2 screen;
    if (!ToScreen(world, screen)) {
        return false;
    }
    input_.QueuePointerDown(screen);
    return true;
}

bool InputDriver::PointerMoveWorld(Vector2 world) {
    Vector2 screen;
    if (!ToScreen(world, screen)) {
        return false;
    }
    input_.QueuePointerMove(screen);
    return true;
}

// When this returns false no release was queued, so a held press stays held.
bool InputDriver::PointerUpWorld(Vector2 world) {
    Vector2 screen;
    if (!ToScreen(world, screen)) {
        return false;
    }
    input_.QueuePointerUp(screen);
    return true;
}

void InputDriver::PressBack() {
    input_.QueueBackKey();
}

void InputDriver::SetFocus(bool focused) {
    input_.QueueFocus(focused);
}

bool InputDriver::ToScreen(Vector2 world, Vector2& screen) const {
    Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return false;
    }
    // Uses the camera as it stands now, but the raycast maps the point back at dispatch: a camera
    // moved in between shifts the world point touched. Points off the screen still return true.
    screen = camera->WorldToScreenPoint(Vector3{world}).XY();
    return true;
}

}  // namespace engine
