#include "engine/ui/UiRaycaster.h"

#include "engine/camera/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<Graphic*> UiRaycaster::RaycastAll(Runtime& runtime, Vector2 screenPoint) {
    DrawList list;
    std::vector<Graphic*> hits;
    RaycastAll(runtime, screenPoint, list, hits);
    return hits;
}

void UiRaycaster::RaycastAll(Runtime& runtime, Vector2 screenPoint, DrawList& scratch,
                             std::vector<Graphic*>& hits) {
    hits.clear();
    scratch.Build(runtime);
    const auto& items = scratch.Items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->kind == DrawItem::Kind::Sprite) {
            continue;
        }
        // The draw list holds const pointers; the hit is handed back for the caller to act on.
        auto* graphic = const_cast<Graphic*>(static_cast<const Graphic*>(it->source));
        if (!graphic->raycastTarget || !CanvasGroup::BlocksRaycastsAt(graphic->Object())) {
            continue;
        }
        RectTransform* rect = graphic->GetRectTransform();
        Canvas* canvas = rect->GetCanvas();
        Camera* camera = canvas->GetCamera();
        if (camera == nullptr) {
            continue;
        }
        Vector3 world = camera->ScreenToWorldPoint(Vector3{screenPoint});
        if (rect->ContainsWorldPoint(world)) {
            hits.push_back(graphic);
        }
    }
}

Graphic* UiRaycaster::Raycast(Runtime& runtime, Vector2 screenPoint) {
    auto hits = RaycastAll(runtime, screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
