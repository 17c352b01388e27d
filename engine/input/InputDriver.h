// Plays a finger and the device keys into an event system from code, as the window would: each
// call queues input for the next frame's dispatch. Headless scenario tests (and a playing bot)
// drive the game through it at screen points or at world points seen by the main camera.
#pragma once

#include "engine/math/Vector.h"

namespace engine {

class EventSystem;

class InputDriver {
public:
    explicit InputDriver(EventSystem& input) : input_(input) {}

    void PointerDown(Vector2 screen);
    void PointerMove(Vector2 screen);
    void PointerUp(Vector2 screen);
    // The same at a world point, through the main camera as it stands now; without a main
    // camera nothing is queued and false is returned.
    bool PointerDownWorld(Vector2 world);
    bool PointerMoveWorld(Vector2 world);
    bool PointerUpWorld(Vector2 world);

    void PressBack();
    void SetFocus(bool focused);

private:
    bool ToScreen(Vector2 world, Vector2& screen) const;

    EventSystem& input_;
};

}  // namespace engine
