/*
 * Parses a content object into an ElementLayout and recurses into its children, so one call on a
 * root yields the whole subtree. The name, rectangle and image fields are read for each kind; the
 * kind then picks which further fields are read, and those of other kinds are ignored. Problems
 * are recorded with Fail while parsing runs on, so a caller checks for failure before using the
 * result.
 */
#include "game/UI/Views/ElementLayout.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "engine/content/ContentObject.h"
#include "game/Tools/ContentLimits.h"

namespace {

// The array size is written out by hand: a missing entry would become an empty name paired with
// Group and match an empty "kind". The error message in Read lists these names separately, so both
// change together.
constexpr std::array<std::pair<std::string_view, ElementLayout::Kind>, 6> kKinds = {{
    {"group", ElementLayout::Kind::Group},
    {"image", ElementLayout::Kind::Image},
    {"text", ElementLayout::Kind::Text},
    {"shadowText", ElementLayout::Kind::ShadowText},
    {"slider", ElementLayout::Kind::Slider},
    {"popup", ElementLayout::Kind::Popup},
}};

constexpr std::array<std::pair<std::string_view, engine::Text::HorizontalAlign>, 3> kAligns = {{
    {"left", engine::Text::HorizontalAlign::Left},
    {"center", engine::Text::HorizontalAlign::Center},
    {"right", engine::Text::HorizontalAlign::Right},
}};

// Matches the whole name, case included. When nothing matches, out is left untouched and so keeps
// the caller's default.
template <class T, size_t N>
bool Lookup(const std::array<std::pair<std::string_view, T>, N>& table, std::string_view name,
            T& out) {
    for (const auto& [key, value] : table) {
        if (key == name) {
            out = value;
            return true;
        }
    }
    return false;
}

// Optional fields keep the layout's default when left out.
void Optional(const engine::ContentObject& o, std::string_view f, bool& out) {
    if (o.Has(f)) {
        out = o.ReadBool(f);
    }
}
void Optional(const engine::ContentObject& o, std::string_view f, float& out) {
    if (o.Has(f)) {
        out = o.ReadFloat(f);
    }
}
void Optional(const engine::ContentObject& o, std::string_view f, engine::Vector2& out) {
    if (o.Has(f)) {
        out = o.ReadVector2(f);
    }
}
void Optional(const engine::ContentObject& o, std::string_view f, engine::Color& out) {
    if (o.Has(f)) {
        out = o.ReadColor(f);
    }
}
void Optional(const engine::ContentObject& o, std::string_view f, std::string& out) {
    if (o.Has(f)) {
        out = o.ReadText(f);
    }
}

// Goes from the broadest field to the narrowest, each step overriding the one before. With
// "stretch" and a "size" of -40 by -40, the anchors become 0 and 1 and the size -40, which makes a
// rectangle 40 units smaller than its parent on both axes.
void ReadRect(const engine::ContentObject& object, ElementLayout& element) {
    bool stretch = false;
    Optional(object, "stretch", stretch);
    if (stretch) {
        element.anchorMin = {0.0f, 0.0f};
        element.anchorMax = {1.0f, 1.0f};
        // The default size of 100 by 100 would otherwise make a stretched element that much larger
        // than its parent.
        element.size = {0.0f, 0.0f};
    }
    if (object.Has("anchor")) {
        // Both anchors meet in one point here; an "anchorMin" or "anchorMax" given as well still
        // moves its own corner afterwards.
        element.anchorMin = element.anchorMax = object.ReadVector2("anchor");
    }
    Optional(object, "anchorMin", element.anchorMin);
    Optional(object, "anchorMax", element.anchorMax);
    Optional(object, "pivot", element.pivot);
    Optional(object, "position", element.position);
    Optional(object, "size", element.size);
    Optional(object, "rotation", element.rotation);
}

void ReadLabel(const engine::ContentObject& object, ElementLayout& element) {
    Optional(object, "term", element.term);
    Optional(object, "text", element.text);
    // An empty string counts as not given, and a label with neither field is accepted.
    if (!element.term.empty() && !element.text.empty()) {
        object.Fail("text", "cannot be given together with a term");
    }
    if (object.Has("fontSize")) {
        element.fontSize = object.ReadFloat("fontSize", {1.0f, ContentLimits::kMaxFontSize});
    }
    if (object.Has("align")) {
        const std::string align = object.ReadText("align");
        if (!Lookup(kAligns, align, element.align)) {
            object.Fail("align", "must be left, center or right, got \"" + align + "\"");
        }
    }
    Optional(object, "wrap", element.wrap);
    Optional(object, "shadow", element.shadow);
    Optional(object, "outline", element.outline);
    Optional(object, "color", element.color);
    Optional(object, "shadowColor", element.shadowColor);
    Optional(object, "shadowOffset", element.shadowOffset);
}

// The range and starting value have no presence check, so the struct's 0, 1 and 1 do not stand in
// for them as the defaults of the fill and handle do.
void ReadSlider(const engine::ContentObject& object, ElementLayout& element) {
    element.minValue = object.ReadFloat("min");
    element.maxValue = object.ReadFloat("max");
    // Equal ends are refused too, since they would leave the slider no distance to travel.
    if (element.maxValue <= element.minValue) {
        object.Fail("max", "must be above min");
    }
    // The limits are the ones just read, so this has to follow them. With a reversed range the
    // problem with "max" is already recorded and stays the one reported.
    element.value = object.ReadFloat("value", {element.minValue, element.maxValue});
    Optional(object, "fillSprite", element.fillSprite);
    Optional(object, "fillColor", element.fillColor);
    if (object.Has("fillPadding")) {
        element.fillPadding = object.ReadFloat("fillPadding", engine::AtLeast(0.0f));
    }
    Optional(object, "handleSprite", element.handleSprite);
    Optional(object, "handleSize", element.handleSize);
}

}  // namespace

ElementLayout ElementLayout::Read(const engine::ContentObject& object) {
    ElementLayout element;
    element.name = object.ReadText("name");
    // Reports the empty name only if nothing failed earlier, so a name that could not be read is
    // not reported again as empty.
    if (element.name.empty() && !object.Failed()) {
        object.Fail("name", "must not be empty");
    }
    if (object.Has("kind")) {
        const std::string kind = object.ReadText("kind");
        // An unknown kind leaves the element a Group, so the switch below reads nothing more for
        // it.
        if (!Lookup(kKinds, kind, element.kind)) {
            object.Fail("kind", "must be group, image, text, shadowText, slider or popup, got \"" +
                                    kind + "\"");
        }
    }
    Optional(object, "active", element.active);
    ReadRect(object, element);
    Optional(object, "sprite", element.sprite);
    Optional(object, "color", element.color);
    Optional(object, "preserveAspect", element.preserveAspect);
    Optional(object, "raycastTarget", element.raycastTarget);

    switch (element.kind) {
        case Kind::Text:
        case Kind::ShadowText:
            ReadLabel(object, element);
            break;
        case Kind::Slider:
            ReadSlider(object, element);
            break;
        case Kind::Popup:
            element.duration = object.ReadFloat("duration", engine::AtLeast(0.0f));
            element.animations = object.ReadText("animations");
            break;
        case Kind::Group:
        case Kind::Image:
            break;
    }

    if (object.Has("children")) {
        // The children keep the order of the content array, which is their drawing order.
        for (const engine::ContentObject& child :
             object.ReadObjectArray("children", {0, ContentLimits::kMaxListEntries})) {
            element.children.push_back(Read(child));
        }
    }
    // Has to come after the children are read, because HasShadowText walks them.
    if (element.kind == Kind::Popup && !element.HasShadowText()) {
        object.Fail("children", "of a popup must hold a shadowText for its message");
    }
    return element;
}

// Searches depth first and does not count the element itself. A popup holding a group that holds a
// shadow text gives true; an element without children gives false.
bool ElementLayout::HasShadowText() const {
    return std::any_of(children.begin(), children.end(), [](const ElementLayout& child) {
        return child.kind == Kind::ShadowText || child.HasShadowText();
    });
}
