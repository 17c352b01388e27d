// Finds the UI graphics under a screen point, topmost first, as the event system needs them to
// pick the element a finger touches. Order is the draw order (what is drawn last is on top);
// only enabled raycast targets count, and not those below an alpha group that lets raycasts
// through. Alpha does not matter: an invisible blocker still blocks.
#pragma once

#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class DrawList;
class Runtime;
class Graphic;

class UiRaycaster {
public:
    static std::vector<Graphic*> RaycastAll(Runtime& runtime, Vector2 screenPoint);
    // The same into `hits`, building the draw order in `scratch`: a caller that keeps both (the
    // event system, on every press and release) raycasts without allocating.
    static void RaycastAll(Runtime& runtime, Vector2 screenPoint, DrawList& scratch,
                           std::vector<Graphic*>& hits);
    // The topmost hit, or nullptr.
    static Graphic* Raycast(Runtime& runtime, Vector2 screenPoint);
};

}  // namespace engine
