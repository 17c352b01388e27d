/*
 * Works out the visible area left by nested masks, walking from an object up to the root and
 * narrowing one world rectangle as it goes.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    // Spans 0..4 and 3..8 leave 3..4, width 1. Spans that do not meet, such as 0..4 and 6..8,
    // would give -2, which is clamped to 0.
    const float left = std::max(a.x, b.x);
    const float bottom = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float top = std::min(a.y + a.height, b.y + b.height);
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

}  // namespace

bool RectMask::ClipOf(const SceneObject& object, Rect& clip) {
    bool clipped = false;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        const auto* mask = o->GetComponent<RectMask>();
        if (mask == nullptr || !mask->enabled) {
            continue;
        }
        const auto* rect = o->GetComponent<RectTransform>();
        if (rect == nullptr) {
            continue;
        }
        const Rect own = rect->WorldRect();
        // The first mask sets the rectangle outright, so the caller's initial value never narrows
        // it; when false is returned, clip is left untouched.
        clip = clipped ? Intersect(clip, own) : own;
        clipped = true;
    }
    return clipped;
}

bool RectMask::Reveals(const SceneObject& object, Vector2 world) {
    Rect clip;
    // ClipOf must run first, since it fills clip; an object under no mask reveals every point.
    return !ClipOf(object, clip) || clip.Contains(world);
}

}  // namespace engine
