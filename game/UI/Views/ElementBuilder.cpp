/*
 * Turns a tree of ElementLayout descriptions into scene objects. Build gives each element a
 * rectangle, adds the components its kind asks for and then calls itself for the children, so a
 * parent exists before its parts. Text, images and sliders share the helpers CreateRect, AddImage
 * and AddLabel. Bad sprite names and incomplete popups are logged and building goes on, so one
 * wrong entry doesn't stop the rest of the view.
 */
#include "game/UI/Views/ElementBuilder.h"

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/UI/LocalizedLabel.h"
#include "game/UI/Popup.h"
#include "game/UI/ShadowText.h"

namespace {

// A part that fills its parent, less `inset` on every side.
ElementLayout Filling(float inset) {
    ElementLayout part;
    part.anchorMin = {0.0f, 0.0f};
    part.anchorMax = {1.0f, 1.0f};
    // With the anchors stretched, the size is added to the parent's: an inset of 4 gives -8, so a
    // parent 200 by 40 yields a part 192 by 32.
    part.size = {-2.0f * inset, -2.0f * inset};
    return part;
}

bool HasBorder(const engine::Sprite& sprite) {
    const engine::SpriteBorder& b = sprite.border;
    // One edge is enough: a sprite with only a left border also counts as framed.
    return b.left > 0.0f || b.bottom > 0.0f || b.right > 0.0f || b.top > 0.0f;
}

}  // namespace

engine::SceneObject& ElementBuilder::Build(const ElementLayout& element,
                                           engine::SceneObject& parent) {
    engine::SceneObject& object = CreateRect(element.name, parent, element);
    switch (element.kind) {
        case ElementLayout::Kind::Group:
            break;
        case ElementLayout::Kind::Image:
            AddImage(object, element.sprite, element.color, element).raycastTarget =
                element.raycastTarget;
            break;
        case ElementLayout::Kind::Text:
            AddLabel(object, element, element.color);
            break;
        case ElementLayout::Kind::ShadowText:
            AddShadowText(object, element);
            break;
        case ElementLayout::Kind::Slider:
            AddSlider(object, element);
            break;
        case ElementLayout::Kind::Popup:
            // Its parts come first: the popup needs the shadow text among them.
            break;
    }
    for (const ElementLayout& child : element.children) {
        Build(child, object);
    }
    // AddPopup searches the object's children for the message, so it can run only after the loop
    // above.
    if (element.kind == ElementLayout::Kind::Popup) {
        AddPopup(object, element);
    }
    // Done last, once the children and the popup are in place. Children keep their own active
    // setting, so showing this object later doesn't reveal a part that was laid out hidden.
    if (!element.active) {
        object.SetActive(false);
    }
    return object;
}

engine::SceneObject& ElementBuilder::CreateRect(const std::string& name,
                                                engine::SceneObject& parent,
                                                const ElementLayout& layout) {
    engine::SceneObject& object = runtime_.CreateObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    // Size and position are both relative to the anchors: with equal anchors the size is the
    // element's own, with stretched ones it is a difference from the parent's span.
    rect.SetAnchors(layout.anchorMin, layout.anchorMax);
    rect.SetPivot(layout.pivot);
    rect.SetSizeDelta(layout.size);
    rect.SetAnchoredPosition(layout.position);
    if (layout.rotation != 0.0f) {
        object.GetTransform().SetLocalRotation(engine::Quaternion::FromZDegrees(layout.rotation));
    }
    return object;
}

// The sprite and colour come separately from the owner because a slider makes three images from
// one element. The owner supplies the aspect setting and the name used in the error, so a missing
// handle sprite is reported under the slider's name.
engine::Image& ElementBuilder::AddImage(engine::SceneObject& object, const std::string& sprite,
                                        engine::Color color, const ElementLayout& owner) {
    auto& image = object.AddComponent<engine::Image>();
    image.color = color;
    image.preserveAspect = owner.preserveAspect;
    // No sprite is a valid choice and leaves an image of plain colour; only a name that isn't
    // found is an error, and even then the image stays.
    if (sprite.empty()) {
        return image;
    }
    if (const engine::Sprite* found = sprites_.Find(sprite)) {
        image.sprite = *found;
        // Framed pictures (panels, buttons, ribbons) keep their rims at any size.
        if (HasBorder(*found) && !owner.preserveAspect) {
            image.type = engine::Image::Type::Sliced;
        }
    } else {
        runtime_.GetLog().Error("views.json: \"" + owner.name + "\" names the missing sprite \"" +
                                sprite + "\"");
    }
    return image;
}

// The colour is a parameter because AddShadowText makes two labels from one element that differ in
// colour.
engine::Text& ElementBuilder::AddLabel(engine::SceneObject& object, const ElementLayout& element,
                                       engine::Color color) {
    auto& label = object.AddComponent<engine::Text>();
    label.text = element.text;
    label.fontSize = element.fontSize;
    label.horizontalAlign = element.align;
    label.wrap = element.wrap;
    label.shadow = element.shadow;
    label.outline = element.outline;
    label.color = color;
    // Without a term the label keeps its literal text. In a shadow text both labels get the term,
    // so the shadow and the face follow the same translation.
    if (!element.term.empty()) {
        object.AddComponent<LocalizedLabel>(label, element.term);
    }
    return label;
}

void ElementBuilder::AddShadowText(engine::SceneObject& object, const ElementLayout& element) {
    ElementLayout shadowRect = Filling(0.0f);
    // The shadow is a full-size copy moved by the offset: (2, -3) shifts it by that much without
    // changing its size, so its lines wrap as the face's do.
    shadowRect.position = element.shadowOffset;
    engine::Text& shadow =
        AddLabel(CreateRect("Shadow", object, shadowRect), element, element.shadowColor);
    engine::Text& face =
        AddLabel(CreateRect("Face", object, Filling(0.0f)), element, element.color);
    object.AddComponent<ShadowText>(shadow, face);
}

// Builds the track image on the object itself, then a fill and a handle, each inside an area of
// its own, and finally the slider that is given both rectangles. Only the fill area is inset by
// the padding.
void ElementBuilder::AddSlider(engine::SceneObject& object, const ElementLayout& element) {
    AddImage(object, element.sprite, element.color, element);
    engine::SceneObject& fillArea = CreateRect("Fill Area", object, Filling(element.fillPadding));
    engine::SceneObject& fill = CreateRect("Fill", fillArea, Filling(0.0f));
    // The fill lies over the track and is kept from catching the pointer itself.
    AddImage(fill, element.fillSprite, element.fillColor, element).raycastTarget = false;

    // The handle's centre travels the whole track, so the handle area is the track itself.
    engine::SceneObject& handleArea = CreateRect("Handle Slide Area", object, Filling(0.0f));
    ElementLayout handleRect;
    // Equal anchors at the left middle make handleSize the handle's real size, whatever the size
    // of the track.
    handleRect.anchorMin = handleRect.anchorMax = {0.0f, 0.5f};
    handleRect.size = element.handleSize;
    engine::SceneObject& handle = CreateRect("Handle", handleArea, handleRect);
    AddImage(handle, element.handleSprite, engine::Color::White(), element);

    auto& slider = object.AddComponent<engine::Slider>();
    slider.SetFillRect(fill.GetComponent<engine::RectTransform>());
    slider.SetHandleRect(handle.GetComponent<engine::RectTransform>());
    slider.SetRange(element.minValue, element.maxValue);
    slider.SetValueWithoutNotify(element.value);
}

void ElementBuilder::AddPopup(engine::SceneObject& object, const ElementLayout& element) {
    std::vector<ShadowText*> texts;
    object.GetComponentsInChildren(texts, true);
    // Content loading has checked both: the file and a shadow text for the message.
    auto controller = animations_.find(element.animations);
    // Both are needed below: the controller is dereferenced and the first text becomes the
    // message. On failure the object and its children remain without a Popup component, which
    // BuyPlotViewBuilder::Build then finds missing if this is the plot view's popup.
    if (texts.empty() || controller == animations_.end()) {
        runtime_.GetLog().Error("views.json: popup \"" + element.name +
                                "\" lacks its message or its animations");
        return;
    }
    // The popup fades as a whole and never catches the finger.
    auto& group = object.AddComponent<engine::CanvasGroup>();
    group.blocksRaycasts = false;
    // Made before the popup, which takes the animator by reference.
    auto& animator = object.AddComponent<engine::Animator>(controller->second);
    object.AddComponent<Popup>(element.duration, animator, *texts.front());
}
