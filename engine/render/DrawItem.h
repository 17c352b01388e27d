// One thing to draw, as the draw list hands it to a backend: a sprite, a UI image or a UI text,
// placed in world units. The rectangle of size `size` is laid so that its `pivot` point (0..1
// from its bottom-left) sits at `position`, then turned by `rotation` degrees counter-clockwise
// about that point. Pointers refer to components of the runtime and hold until the scene changes.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"

namespace engine {

class Component;
class Text;

struct DrawItem {
    enum class Kind { Sprite, Image, Text };

    Kind kind = Kind::Sprite;
    // The component that asked for the drawing.
    const Component* source = nullptr;
    // Null for a text, and for an image without a sprite (a plain colour rectangle).
    const Sprite* sprite = nullptr;
    Vector3 position;
    Vector2 size;
    Vector2 pivot{0.5f, 0.5f};
    float rotation = 0.0f;
    // Alpha already multiplied by the alpha groups above a UI element.
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    // From a still sprite renderer (SpriteRenderer::still).
    bool still = false;
    // UI elements under a RectMask are drawn only inside `clip` (world units).
    bool clipped = false;
    Rect clip;

    // Images.
    Image::Type imageType = Image::Type::Simple;
    Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
    float fillAmount = 1.0f;
    // World units per sprite pixel for the unstretched border of a sliced image.
    float borderScale = 0.0f;

    // Texts: the label (for its string, alignment and looks) and its font size in world units.
    const Text* text = nullptr;
    float fontSize = 0.0f;
};

}  // namespace engine
