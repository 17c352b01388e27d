// Finds the UI graphics under a screen point, topmost first, as the event system needs them to
// pick the element a finger touches. Order is the draw order (what is drawn last is on top);
// only enabled raycast targets count, and not those below an alpha group that lets raycasts
// through. Alpha does not matter: an invisible blocker still blocks.
//
// A raycaster keeps the UI's graphics in draw order between raycasts and builds the list again
// only when the UI changed: the tree around it (Runtime::UiVersion) or the keys of its drawing
// groups and canvases. What can change without either (a graphic switched off, a rectangle
// moved, an alpha group letting the finger through) is read at each raycast.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/DrawList.h"

namespace engine {

class Runtime;
class Graphic;
class RectTransform;

class UiRaycaster {
public:
    explicit UiRaycaster(Runtime& runtime) : runtime_(runtime) {}
    UiRaycaster(const UiRaycaster&) = delete;
    UiRaycaster& operator=(const UiRaycaster&) = delete;

    // The hits into `hits`, topmost first; allocates nothing while the UI stands.
    void RaycastAll(Vector2 screenPoint, std::vector<Graphic*>& hits);
    // How many times the list was built (for tests of when it is kept).
    int Builds() const { return builds_; }

    // One raycast with a list of its own.
    static std::vector<Graphic*> RaycastAll(Runtime& runtime, Vector2 screenPoint);
    // The topmost hit, or nullptr.
    static Graphic* Raycast(Runtime& runtime, Vector2 screenPoint);

private:
    struct Target {
        Graphic* graphic;
        RectTransform* rect;
    };

    void Refresh();

    Runtime& runtime_;
    DrawList drawList_;
    // Every graphic of the UI, topmost first.
    std::vector<Target> targets_;
    bool built_ = false;
    uint64_t builtVersion_ = 0;
    int builds_ = 0;
};

}  // namespace engine
