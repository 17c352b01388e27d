/*
 * Works out a renderer's world size and draw-order key from its present transform.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

Vector2 SpriteRenderer::WorldSize() const {
    if (!sprite) {
        return {};
    }
    Vector3 scale = GetTransform().LossyScale();
    Vector2 size = sprite->WorldSize();
    // A 1-unit width at scale -2 gives 2, never a negative size.
    return {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
}

SortKey SpriteRenderer::Key() const {
    return {sortingLayer, sortingOrder, GetTransform().Position().z, creation_};
}

}  // namespace engine
