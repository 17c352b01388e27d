/*
 * Looks the rectangle up on the graphic's own object at each call, caching nothing.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    return Object().GetComponent<RectTransform>();
}

}  // namespace engine
