// A named picture of the sprite library: its size in reference pixels, how many of those make one
// world unit, the pivot it turns and scales about, and the border kept unstretched when a UI image
// draws it sliced. Plain data; the front end looks the picture up by name to draw it.
#pragma once

#include <string>

#include "engine/math/Vector.h"

namespace engine {

struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;

    constexpr bool operator==(const SpriteBorder&) const = default;
};

struct Sprite {
    // One world unit is 108 pixels of the 1080 × 1920 reference screen (the world is 10 units
    // wide), so art drawn at reference size takes its intended place on the board.
    static constexpr float kReferencePixelsPerUnit = 108.0f;

    std::string name;
    Vector2 pixelSize;
    float pixelsPerUnit = kReferencePixelsPerUnit;
    // 0..1 across the picture from its bottom-left corner.
    Vector2 pivot{0.5f, 0.5f};
    SpriteBorder border;

    Vector2 WorldSize() const { return pixelSize / pixelsPerUnit; }
};

}  // namespace engine
