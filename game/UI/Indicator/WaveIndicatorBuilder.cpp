/*
 * Builds the indicator under a frame: two arrows, then a stretched row with one slot per
 * configured place, then the WaveIndicator component on that row. The slots must exist before the
 * component's Awake is called, because it takes the row's children as its markers. Find later gets
 * the indicator back through the row's name.
 */
#include "game/UI/Indicator/WaveIndicatorBuilder.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/UI/Indicator/IndicatorSettings.h"
#include "game/UI/Indicator/IndicatorSlot.h"

namespace UI::Indicator {

namespace {

// The arrows stand this far in from the frame's ends, at this share of its height.
constexpr float kArrowInset = 26.0f;
// A frame 100 units high gets arrows with sides of 36.
constexpr float kArrowShare = 0.36f;
// Parts of a marker's height: the number's font and the skull's side.
constexpr float kFontShare = 0.5f;
// A marker 100 units high gets a font size of 50 and a skull with sides of 66.
constexpr float kSkullShare = 0.66f;

engine::RectTransform& AddElement(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& object = parent.GetRuntime().CreateObject(name, &parent);
    return object.AddComponent<engine::RectTransform>();
}

// Anchors on the parent's corners with a zero size delta make the rectangle match its parent and
// follow its size.
void Stretch(engine::RectTransform& rect) {
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
}

// The picture takes no pointer hits. A sprite that is not found is logged and the image stays
// without it, so the build goes on.
engine::Image& AddPicture(engine::RectTransform& rect, const engine::SpriteCatalog& sprites,
                          const char* sprite) {
    auto& image = rect.Object().AddComponent<engine::Image>();
    image.raycastTarget = false;
    image.preserveAspect = true;
    if (const engine::Sprite* found = sprites.Find(sprite)) {
        image.sprite = *found;
    } else {
        rect.Object().GetRuntime().GetLog().Error("WaveIndicator: no sprite \"" +
                                                  std::string(sprite) + "\"");
    }
    return image;
}

}  // namespace

WaveIndicator& WaveIndicatorBuilder::Build(engine::SceneObject& frame,
                                           WaveIndicator::Feed feed) const {
    auto* frameRect = frame.GetComponent<engine::RectTransform>();
    // A frame without a rectangle is laid out as if it were 400 by 100.
    const engine::Vector2 frameSize =
        frameRect != nullptr ? frameRect->Size() : engine::Vector2{400.0f, 100.0f};
    const float arrowSide = frameSize.y * kArrowShare;
    const struct {
        const char* name;
        const char* sprite;
        float x;
    } arrows[] = {
        {"Arrow Left", "hud/indicator_arrow_left", kArrowInset},
        {"Arrow Right", "hud/indicator_arrow_right", frameSize.x - kArrowInset},
    };
    for (const auto& arrow : arrows) {
        engine::RectTransform& rect = AddElement(frame, arrow.name);
        // Both arrows hang on the frame's left edge, so x counts from there: in a frame 400 wide
        // the right one stands at 400 - 26 = 374. That x is worked out once and does not follow a
        // later resize.
        rect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        rect.SetSize({arrowSide, arrowSide});
        rect.SetAnchoredPosition({arrow.x, 0.0f});
        AddPicture(rect, sprites_, arrow.sprite);
    }

    engine::RectTransform& row = AddElement(frame, RowName);
    Stretch(row);
    // Child order is place order, as WaveIndicator takes child i as the marker of place i. Any
    // other direct child of the row would break its count.
    for (int i = 0; i < static_cast<int>(settings_.places.size()); ++i) {
        BuildSlot(row.Object(), i);
    }
    auto& indicator = row.Object().AddComponent<WaveIndicator>(settings_, timing_, std::move(feed));
    indicator.Awake();
    return indicator;
}

// The first and the last place are the hidden parking places; the markers between them show.
void WaveIndicatorBuilder::BuildSlot(engine::SceneObject& row, int index) const {
    const IndicatorSettings::Place& place = settings_.places[index];
    const bool parked = index == 0 || index == static_cast<int>(settings_.places.size()) - 1;
    const engine::Vector2 size = settings_.slotSize;

    engine::RectTransform& slot = AddElement(row, "Indicator Slot " + std::to_string(index));
    slot.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    slot.SetSize(size);
    slot.SetAnchoredPosition(place.position);
    slot.GetTransform().SetLocalScale({place.scale, place.scale, 1.0f});
    // A parked slot starts at zero alpha because FadeIn animates from the current value; starting
    // at one, it would pop in on its first slide.
    slot.Object().AddComponent<engine::CanvasGroup>().alpha = parked ? 0.0f : 1.0f;

    engine::RectTransform& badge = AddElement(slot.Object(), "Badge");
    Stretch(badge);
    AddPicture(badge, sprites_, "hud/indicator_slot");

    engine::RectTransform& number = AddElement(slot.Object(), "Number");
    Stretch(number);
    auto& text = number.Object().AddComponent<engine::Text>();
    text.fontSize = size.y * kFontShare;
    text.shadow = true;
    text.wrap = false;

    engine::RectTransform& skull = AddElement(slot.Object(), "Skull");
    skull.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    skull.SetSize(size * kSkullShare);
    skull.SetAnchoredPosition({0.0f, 0.0f});
    AddPicture(skull, sprites_, "ui/skull");
    // Stays hidden until SetData reports a boss wave for this slot.
    skull.Object().SetActive(false);

    // IndicatorSlot::Initialize, run from Awake, looks for the rectangle and the alpha group on
    // this same object, so both are added above.
    slot.Object().AddComponent<IndicatorSlot>(&text, &skull.Object());
    slot.Object().SetActive(!parked);
}

// Null when no object has the row's name, and also when the one found carries no WaveIndicator.
WaveIndicator* WaveIndicatorBuilder::Find(const engine::SceneObject& root) {
    engine::SceneObject* object = root.Find(RowName);
    return object != nullptr ? object->GetComponent<WaveIndicator>() : nullptr;
}

}  // namespace UI::Indicator
