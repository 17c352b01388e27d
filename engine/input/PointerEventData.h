// What a pointer handler learns about the finger: where it is and was pressed (engine screen
// space: pixels from the bottom-left, y up), how far it moved since the last event, and which
// object took the press. The event system fills it and hands it to every handler it calls.
#pragma once

#include "engine/math/Vector.h"

namespace engine {

class SceneObject;

struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;
    // The move since the previous pointer event; zero on a press.
    Vector2 delta;
    // The object that received the press (a down handler, else a click handler), or null.
    SceneObject* pressedObject = nullptr;
    // A drag has begun and has not ended yet.
    bool dragging = false;
};

}  // namespace engine
