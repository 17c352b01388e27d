/*
 * Build assembles the starter from the outside in: the root object with its rect, canvas group and
 * animator, then the popup under it, then the number, skull, bar and hint inside the popup.
 * AddElement, Stretch and AddPicture do the repeated work of placing a rect and giving it a
 * sprite. The WaveStarter component goes on last, because it is handed pointers to the finished
 * pieces, and its Awake follows at once. Find gets the starter back later through the object name
 * that Build gave it.
 */
#include "game/UI/Starter/WaveStarterBuilder.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/UI/Starter/WaveStarterSettings.h"

namespace UI::Starter {

namespace {

// Places inside the popup, as shares of its size from its lower-left corner.
constexpr engine::Vector2 kNumberCenter{0.5f, 0.6f};
// With the centre at 0.6 and a height of 0.5 the number covers 0.35 to 0.85 of the popup's height,
// clear of the bar, which covers 0.125 to 0.275.
constexpr engine::Vector2 kNumberSize{0.8f, 0.5f};
constexpr engine::Vector2 kBarCenter{0.5f, 0.2f};
constexpr engine::Vector2 kBarSize{0.78f, 0.15f};
// The hint overhangs the popup's corner on purpose of these shares: on a 220 by 240 popup it is 66
// units wide around x 198, so it reaches 231, 11 units past the right edge.
constexpr engine::Vector2 kHintCenter{0.9f, 0.9f};
constexpr float kHintShare = 0.3f;
// The bar's fill sits inside its frame by this many canvas units on every side.
constexpr float kBarInset = 7.0f;
constexpr float kNumberFontShare = 0.42f;

// Both anchors sit on one point, so the size is absolute and the element stays centred on that
// share of its parent.
engine::RectTransform& AddElement(engine::SceneObject& parent, const char* name,
                                  engine::Vector2 center, engine::Vector2 size) {
    engine::SceneObject& object = parent.GetRuntime().CreateObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchors(center, center);
    rect.SetSize(size);
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

// The anchors span the parent, so the size delta is a difference from the parent's size: an inset
// of 7 gives -14, 7 units off each side.
void Stretch(engine::RectTransform& rect, float inset = 0.0f) {
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({-2.0f * inset, -2.0f * inset});
    rect.SetAnchoredPosition({0.0f, 0.0f});
}

// A missing sprite is logged and the image is still returned, so the callers can set it up without
// a check and the rest of the popup gets built.
engine::Image& AddPicture(engine::RectTransform& rect, const engine::SpriteCatalog& sprites,
                          const char* sprite) {
    auto& image = rect.Object().AddComponent<engine::Image>();
    if (const engine::Sprite* found = sprites.Find(sprite)) {
        image.sprite = *found;
    } else {
        rect.Object().GetRuntime().GetLog().Error("WaveStarter: no sprite \"" +
                                                  std::string(sprite) + "\"");
    }
    return image;
}

}  // namespace

WaveStarter& WaveStarterBuilder::Build(engine::SceneObject& hud, WaveStarter::Feed feed) const {
    engine::Runtime& runtime = hud.GetRuntime();
    const engine::Vector2 size = settings_.size;

    engine::SceneObject& starter = runtime.CreateObject(ObjectName, &hud);
    auto& rect = starter.AddComponent<engine::RectTransform>();
    // Anchored at the top-left corner, so its x is the canvas x that the popup point gives.
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.SetSize(size);
    rect.SetAnchoredPosition({size.x * 0.5f, -settings_.offsetFromTop});
    starter.AddComponent<engine::CanvasGroup>();
    // Without animations no animator is added. When there is one it must be on the object before
    // Awake, which takes it.
    if (settings_.animations != nullptr) {
        starter.AddComponent<engine::Animator>(settings_.animations);
    }

    // The popup is the starter's first child: everything that shows.
    engine::SceneObject& popup = runtime.CreateObject("Popup", &starter);
    auto& popupRect = popup.AddComponent<engine::RectTransform>();
    Stretch(popupRect);
    // The panel catches the taps for the whole popup.
    AddPicture(popupRect, sprites_, "hud/starter_panel");

    engine::RectTransform& number = AddElement(popup, "Wave Number", kNumberCenter,
                                               {size.x * kNumberSize.x, size.y * kNumberSize.y});
    auto& text = number.Object().AddComponent<engine::Text>();
    text.fontSize = size.y * kNumberFontShare;
    text.shadow = true;
    text.wrap = false;

    // The skull is a square as tall as the number's box and shares its centre, so either can stand
    // in the same place.
    const float skullSide = size.y * kNumberSize.y;
    engine::RectTransform& skull =
        AddElement(popup, "Skull", kNumberCenter, {skullSide, skullSide});
    engine::Image& skullImage = AddPicture(skull, sprites_, "ui/skull");
    skullImage.preserveAspect = true;
    // Pictures above the panel let taps through; a new one needs the same setting.
    skullImage.raycastTarget = false;

    engine::RectTransform& frame =
        AddElement(popup, "Bar Frame", kBarCenter, {size.x * kBarSize.x, size.y * kBarSize.y});
    AddPicture(frame, sprites_, "hud/starter_bar_frame").raycastTarget = false;
    engine::RectTransform& fill = AddElement(frame.Object(), "Bar Fill", {0.5f, 0.5f}, {0, 0});
    Stretch(fill, kBarInset);
    engine::Image& bar = AddPicture(fill, sprites_, "hud/starter_bar_fill");
    // A filled image shows a share of its sprite, so the countdown can grow the bar while its rect
    // stays put.
    bar.type = engine::Image::Type::Filled;
    bar.fillMethod = engine::Image::FillMethod::Horizontal;
    bar.raycastTarget = false;

    const float hintSide = size.x * kHintShare;
    engine::RectTransform& hint =
        AddElement(popup, "Start Hint", kHintCenter, {hintSide, hintSide});
    AddPicture(hint, sprites_, "hud/starter_hint").raycastTarget = false;

    // Null when the HUD object has no rect; the starter then keeps the x set above.
    auto* canvasRect = hud.GetComponent<engine::RectTransform>();
    auto& component = starter.AddComponent<WaveStarter>(
        settings_, timing_, std::move(feed),
        WaveStarter::Parts{&text, &skull.Object(), &bar, canvasRect});
    component.Awake();
    return component;
}

WaveStarter* WaveStarterBuilder::Find(const engine::SceneObject& root) {
    engine::SceneObject* object = root.Find(ObjectName);
    return object != nullptr ? object->GetComponent<WaveStarter>() : nullptr;
}

}  // namespace UI::Starter
