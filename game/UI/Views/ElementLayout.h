// One element of an interface layout as the designers wrote it in content: its rectangle in its
// parent, what it shows (nothing, an image, a label, a shadow text, a slider or a popup) and its
// children in drawing order. Read once at start; ElementBuilder makes scene objects from it.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/ui/Text.h"

namespace engine {
class ContentObject;
}

struct ElementLayout {
    enum class Kind { Group, Image, Text, ShadowText, Slider, Popup };

    std::string name;
    Kind kind = Kind::Group;
    bool active = true;

    // The rectangle: anchors and pivot as fractions, position and size in canvas units. With
    // "stretch" the anchors span the parent and the size is what is added to it.
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 position{};
    engine::Vector2 size{100.0f, 100.0f};
    float rotation = 0.0f;

    // Images and slider tracks. Without a sprite an image is a plain colour rectangle.
    std::string sprite;
    engine::Color color = engine::Color::White();
    bool preserveAspect = false;
    bool raycastTarget = true;

    // Labels and shadow texts: a localization term that the label follows, or a fixed text.
    std::string term;
    std::string text;
    float fontSize = 48.0f;
    engine::Text::HorizontalAlign align = engine::Text::HorizontalAlign::Center;
    bool wrap = true;
    // The renderer's own looks for plain labels: a drop shadow and a dark rim.
    bool shadow = false;
    bool outline = false;
    engine::Color shadowColor{0.118f, 0.141f, 0.2f, 1.0f};  // #1E2433
    engine::Vector2 shadowOffset{0.0f, -6.0f};

    // Sliders: the range, the starting value, and the pictures of the fill and the handle.
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 1.0f;
    std::string fillSprite;
    engine::Color fillColor = engine::Color::White();
    float fillPadding = 0.0f;
    std::string handleSprite;
    engine::Vector2 handleSize{80.0f, 80.0f};

    // Popups: seconds shown, and the animation file (in content/animations) with "Show" and
    // "Hide". The message is the first shadow text among the children.
    float duration = 0.0f;
    std::string animations;

    std::vector<ElementLayout> children;

    // Records the first problem on the content file; the result is only meaningful without one.
    static ElementLayout Read(const engine::ContentObject& object);
    bool HasShadowText() const;
};
