// A UI text label drawn inside its rectangle: the text, a font size in canvas units, colour,
// alignment, bold, and the game's shadow and outline looks. Long text wraps at the rectangle's
// width when wrapping is on; lines may overflow it vertically.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    using RoleOwner = Text;
    static constexpr ComponentRole kRole = ComponentRole::Text;

    enum class HorizontalAlign { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };

    Text() {
        AddRole(kRole);
        // Labels on buttons must not catch the finger themselves.
        raycastTarget = false;
    }

    std::string text;
    float fontSize = 48.0f;
    bool bold = true;
    // A dark copy drawn below and to the right of the face.
    bool shadow = false;
    // A dark rim around every glyph.
    bool outline = false;
    bool wrap = true;
    HorizontalAlign horizontalAlign = HorizontalAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
};

}  // namespace engine
