/*
 * Answers which graphics lie under a point from a cached list. Each raycast first lets Refresh
 * rebuild that list if the UI changed, then walks it from the top and tests every entry against
 * the current state. The static versions do the same with a temporary raycaster.
 */
#include "engine/ui/UiRaycaster.h"

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiRaycaster::Refresh() {
    if (built_ && builtVersion_ == runtime_.UiVersion() && !drawList_.UiOrderChanged()) {
        return;
    }
    // Room for the whole UI first: the list built after a view opens is larger than any before.
    targets_.reserve(drawList_.ReserveUi(runtime_));
    drawList_.BuildUi(runtime_);
    built_ = true;
    builtVersion_ = runtime_.UiVersion();
    ++builds_;
    // Clearing keeps the capacity reserved above, so refilling within it does not allocate.
    targets_.clear();
    const auto& items = drawList_.Items();
    // Walking the draw order backwards puts what is drawn last first, so hits come out topmost
    // first without sorting.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // The draw list holds const pointers; the hit is handed back for the caller to act on.
        auto* graphic = const_cast<Graphic*>(static_cast<const Graphic*>(it->source));
        targets_.push_back({graphic, graphic->GetRectTransform()});
    }
}

void UiRaycaster::RaycastAll(Vector2 screenPoint, std::vector<Graphic*>& hits) {
    hits.clear();
    Refresh();
    for (const Target& target : targets_) {
        Graphic& graphic = *target.graphic;
        if (!graphic.enabled || !graphic.raycastTarget ||
            !CanvasGroup::BlocksRaycastsAt(graphic.Object())) {
            continue;
        }
        // The camera is looked up per target, as graphics may sit under different canvases; one
        // without a camera cannot be hit.
        Camera* camera = target.rect->GetCanvas()->GetCamera();
        if (camera == nullptr) {
            continue;
        }
        Vector3 world = camera->ScreenToWorldPoint(Vector3{screenPoint});
        if (target.rect->ContainsWorldPoint(world) &&
            RectMask::Reveals(graphic.Object(), world.XY())) {
            hits.push_back(&graphic);
        }
    }
}

std::vector<Graphic*> UiRaycaster::RaycastAll(Runtime& runtime, Vector2 screenPoint) {
    // A fresh raycaster has nothing built, so each call pays for a full build of the list.
    UiRaycaster raycaster(runtime);
    std::vector<Graphic*> hits;
    raycaster.RaycastAll(screenPoint, hits);
    return hits;
}

Graphic* UiRaycaster::Raycast(Runtime& runtime, Vector2 screenPoint) {
    auto hits = RaycastAll(runtime, screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
