/*
 * Creates the tutorial overlay as a tree of named objects under the game canvas, then finds the
 * same objects again by those names. Build and FindParts therefore share the name constants and
 * NameOf; a name changed in only one of them would leave a part null. Both also turn script slot
 * IDs into slots through FindSlot, so an ID means the same slot in each. The spotlight, boxes and
 * hand start inactive. The components that need the buy button, the wave starter or the target
 * slot are added only if those exist when Build runs.
 */
#include "game/Scene/OnboardingBuilder.h"

#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scene/BoardBuilder.h"
#include "game/Slot/SlotController.h"
#include "game/Systems/Onboarding/OnboardingPointer.h"
#include "game/Systems/Onboarding/OnboardingSpotlight.h"
#include "game/Systems/Onboarding/OpenBoxText.h"
#include "game/Systems/Onboarding/SlotOffsetText.h"
#include "game/Systems/Onboarding/TutorialText.h"
#include "game/UI/Buttons/BuyTowerButtonBuilder.h"
#include "game/UI/Buttons/BuyTowerButtonWithScaler.h"
#include "game/UI/LocalizedLabel.h"
#include "game/UI/Starter/WaveStarter.h"
#include "game/UI/Starter/WaveStarterBuilder.h"
#include "game/UI/Trash.h"

namespace {

constexpr const char* kOverlayName = "Onboarding";
constexpr const char* kPointerName = "Pointer";
constexpr const char* kSpotlightName = "Spotlight";
constexpr const char* kDarkenName = "Darken";
constexpr const char* kBandShadeName = "Band Shade";
constexpr engine::Color kTextColor{0.957f, 0.945f, 0.910f, 1.0f};  // #F4F1E8
// The fingertip of the hand picture, where the placements put the pointer.
constexpr engine::Vector2 kFingertip{0.5f, 0.97f};
// Room between a text box's edge and its words.
constexpr float kTextPadding = 36.0f;

// Both anchors sit on one point, so the size is the rect's own and does not stretch with the
// parent. With anchor {0, 0} and half the overlay's size as position, a 1080 by 1920 overlay puts
// the pivot at {540, 960}, its centre.
engine::RectTransform& AddRect(engine::SceneObject& object, engine::Vector2 anchor,
                               engine::Vector2 pivot, engine::Vector2 position,
                               engine::Vector2 size) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetSize(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// A sprite missing from the catalogue is not an error: the Image is added without one, and callers
// must allow for that. A sprite with a border is drawn sliced, which keeps its corners undistorted
// when a box is larger than the picture.
engine::Image& AddPicture(engine::SceneObject& object, const engine::SpriteCatalog& sprites,
                          std::string_view sprite) {
    auto& image = object.AddComponent<engine::Image>();
    if (const engine::Sprite* found = sprites.Find(sprite)) {
        image.sprite = *found;
        if (found->border != engine::SpriteBorder{}) {
            image.type = engine::Image::Type::Sliced;
        }
    }
    // The overlay shows where to act; the finger goes through it to what it shows.
    image.raycastTarget = false;
    return image;
}

// The order must match the indices of the settings' texts and of the manager's parts, because one
// index is used for all three. The names are lookup keys too, so each must be unique. The index is
// not checked here: callers stay within 0 to TextCount - 1.
const char* NameOf(int text) {
    static constexpr std::array<const char*, OnboardingSettings::TextCount> kNames = {
        "Intro Text",         "First Tower Text",
        "Open Box Text",      "Move Tower Text",
        "Second Tower Text",  "Merge Tower Text",
        "First Powerup Text", "Activate Powerup Text",
        "Move Powerups Text", "Move Powerups Animation"};
    return kNames[static_cast<size_t>(text)];
}

}  // namespace

void OnboardingBuilder::Build(engine::SceneObject& canvas, engine::SceneObject& board) const {
    engine::Runtime& runtime = canvas.GetRuntime();
    engine::SceneObject& overlay = runtime.CreateObject(kOverlayName, &canvas);
    auto& overlayRect = overlay.AddComponent<engine::RectTransform>();
    // Corner anchors with no size delta make the overlay cover its parent, so half of
    // overlayRect.Size() further down is the middle of the canvas.
    overlayRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    overlayRect.SetSizeDelta({0.0f, 0.0f});
    overlayRect.SetAnchoredPosition({0.0f, 0.0f});
    auto& overlayCanvas = overlay.AddComponent<engine::Canvas>();
    overlayCanvas.worldCamera = engine::Camera::Main();
    overlayCanvas.overrideSorting = true;
    overlayCanvas.sortingOrder = kSortingOrder;
    overlay.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;

    engine::Transform* button = nullptr;
    // The buy picture becomes a real button only if the HUD popup exists. Without that button the
    // plain picture still gives the spotlight and the hand a place to point at.
    if (auto* buy = UI::Buttons::BuyTowerButtonBuilder::Find(canvas)) {
        button = &buy->GetTransform();
    } else if (engine::SceneObject* picture = canvas.Find("Buy Button")) {
        button = &picture->GetTransform();
    }
    UI::Starter::WaveStarter* starter = UI::Starter::WaveStarterBuilder::Find(canvas);
    SlotController* target = FindSlot(canvas, board, settings_.script.targetSlot);
    engine::Transform* starterTransform = starter != nullptr ? &starter->GetTransform() : nullptr;
    engine::Transform* targetTransform = target != nullptr ? &target->GetTransform() : nullptr;

    // The spotlight: its light ring, and under it the darkening with a hole the ring's size.
    const OnboardingSpotlightSettings& light = settings_.spotlight;
    engine::SceneObject& spotlight = runtime.CreateObject(kSpotlightName, &overlay);
    auto& spotlightRect =
        AddRect(spotlight, {0.0f, 0.0f}, {0.5f, 0.5f}, overlayRect.Size() * 0.5f, light.size);
    // As a child of the spotlight the darkening moves with the ring, which keeps its hole over the
    // lit place.
    engine::SceneObject& darken = runtime.CreateObject(kDarkenName, &spotlight);
    // The picture is added before the rect because its pixel size decides the rect's size. Without
    // a sprite the fallback of 4000 by 6000 is used.
    engine::Image& darkenImage = AddPicture(darken, sprites_, "onboarding/darken");
    const engine::Vector2 darkenSize =
        darkenImage.sprite ? darkenImage.sprite->pixelSize : engine::Vector2{4000.0f, 6000.0f};
    AddRect(darken, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, darkenSize);
    engine::Image& ring = AddPicture(spotlight, sprites_, "onboarding/spotlight");
    engine::Image* bandDarken = BuildBandDarken(overlay, canvas, darkenSize);
    // The spotlight must be able to reach all three targets. If one is missing, the object is
    // still built but has no component, and FindParts then returns null for the spotlight.
    if (button != nullptr && targetTransform != nullptr && starterTransform != nullptr) {
        OnboardingSpotlight::Parts parts{&spotlightRect,  &ring,  &darkenImage,
                                         &overlayRect,    button, targetTransform,
                                         starterTransform};
        parts.bandDarken = bandDarken;
        spotlight.AddComponent<OnboardingSpotlight>(light, parts);
    }
    // The darkening is switched off separately from its parent, so activating the spotlight alone
    // does not bring it back. The band's copy hangs under the overlay, not under the spotlight,
    // and so has to be hidden by itself.
    spotlight.SetActive(false);
    darken.SetActive(false);
    if (bandDarken != nullptr) {
        bandDarken->Object().SetActive(false);
    }

    for (int i = 0; i < OnboardingSettings::TextCount; ++i) {
        const TutorialTextSettings& text = settings_.texts[static_cast<size_t>(i)];
        engine::SceneObject& box = runtime.CreateObject(NameOf(i), &overlay);
        auto& rect = AddRect(box, {0.0f, 0.0f}, {0.5f, 0.5f}, text.position, text.size);
        auto& group = box.AddComponent<engine::CanvasGroup>();
        group.blocksRaycasts = false;
        AddPicture(box, sprites_, "onboarding/text_box");
        engine::SceneObject& labelObject = runtime.CreateObject("Label", &box);
        auto& labelRect = labelObject.AddComponent<engine::RectTransform>();
        labelRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        // The label stretches with its box, so a negative delta is the padding. It leaves 36 on
        // the left and right but 18 above and below: a box of 800 by 200 gives the words 728 by
        // 164.
        labelRect.SetSizeDelta({-2.0f * kTextPadding, -kTextPadding});
        labelRect.SetAnchoredPosition({0.0f, 0.0f});
        auto& label = labelObject.AddComponent<engine::Text>();
        label.fontSize = text.fontSize;
        label.shadow = true;
        label.color = kTextColor;
        labelObject.AddComponent<LocalizedLabel>(label, text.term);
        // Stays null for a plain text and for a slot text whose target slot was not found; both
        // get the basic component after the switch.
        TutorialText* tutorial = nullptr;
        switch (text.kind) {
            case TutorialTextSettings::Kind::SlotOffset:
                // The texts that explain a drag follow the slot the drag goes to.
                if (targetTransform != nullptr) {
                    tutorial = &box.AddComponent<SlotOffsetText>(group, overlayRect, rect,
                                                                 *targetTransform, text.offset);
                }
                break;
            case TutorialTextSettings::Kind::OpenBox:
                tutorial = &box.AddComponent<OpenBoxText>(group, overlayRect, rect, text.offset);
                break;
            case TutorialTextSettings::Kind::Plain:
                break;
        }
        // Guarantees that every box carries a TutorialText, so the timing lines below can use the
        // pointer unchecked. A slot text that falls back to this keeps the fixed position from its
        // settings.
        if (tutorial == nullptr) {
            tutorial = &box.AddComponent<TutorialText>(group);
        }
        // Set through the base type, so the three kinds share one set of timings. FindParts
        // likewise asks for TutorialText whatever the kind.
        tutorial->delay = text.delay;
        tutorial->showDuration = text.showDuration;
        tutorial->hideDuration = text.hideDuration;
        tutorial->showEase = text.showEase;
        box.SetActive(false);
    }

    // The hand, above everything else of the overlay.
    const OnboardingPointerSettings& hand = settings_.pointer;
    engine::SceneObject& pointer = runtime.CreateObject(kPointerName, &overlay);
    // With the fingertip as pivot, moving the rect moves the fingertip. A hand of 200 by 300 has
    // its pivot 100 across and 291 up, so the picture hangs below the point it shows.
    auto& pointerRect =
        AddRect(pointer, {0.0f, 0.0f}, kFingertip, overlayRect.Size() * 0.5f, hand.size);
    engine::Image& handImage = AddPicture(pointer, sprites_, "onboarding/hand");
    // The hand does not need the target slot, unlike the spotlight, so a board without that slot
    // still gets a working pointer.
    if (button != nullptr && starterTransform != nullptr) {
        pointer.AddComponent<OnboardingPointer>(
            hand, OnboardingPointer::Parts{&pointerRect, &handImage, &overlayRect, button,
                                           starterTransform});
    }
    pointer.SetActive(false);
}

// The top band is a sorting canvas of its own above the overlay's; the darkening over it is a
// second copy of the overlay's, on a canvas just above the band and clipped to the band's
// rectangle, so the band darkens with the rest while what draws between the two canvases (boxes
// falling behind the band, towers in the panel) stays above the darkening.
engine::Image* OnboardingBuilder::BuildBandDarken(engine::SceneObject& overlay,
                                                  const engine::SceneObject& canvas,
                                                  engine::Vector2 darkenSize) const {
    // Nothing has been created yet when a missing band, or one without a rect, ends the method.
    // Build then passes the null on to the spotlight's parts and skips hiding the copy.
    const engine::SceneObject* band = canvas.Find("Top Band");
    const auto* bandRect = band != nullptr ? band->GetComponent<engine::RectTransform>() : nullptr;
    if (bandRect == nullptr) {
        return nullptr;
    }
    engine::Runtime& runtime = overlay.GetRuntime();
    engine::SceneObject& shade = runtime.CreateObject(kBandShadeName, &overlay);
    auto& shadeRect = shade.AddComponent<engine::RectTransform>();
    shadeRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    shadeRect.SetSizeDelta({0.0f, 0.0f});
    shadeRect.SetAnchoredPosition({0.0f, 0.0f});
    auto& shadeCanvas = shade.AddComponent<engine::Canvas>();
    shadeCanvas.worldCamera = engine::Camera::Main();
    shadeCanvas.overrideSorting = true;
    shadeCanvas.sortingLayer = BoardBuilder::kTopHudSortingLayer;
    shadeCanvas.sortingOrder = BoardBuilder::kTopHudSortingOrder + 1;
    shade.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    // The band's own place: the shade spans the canvas as the top HUD does.
    engine::SceneObject& mask = runtime.CreateObject("Band Mask", &shade);
    auto& maskRect = mask.AddComponent<engine::RectTransform>();
    // These values are read once, so the band must already have its place when Build runs.
    maskRect.SetAnchors(bandRect->AnchorMin(), bandRect->AnchorMax());
    maskRect.SetPivot(bandRect->Pivot());
    maskRect.SetSizeDelta(bandRect->SizeDelta());
    maskRect.SetAnchoredPosition(bandRect->AnchoredPosition());
    mask.AddComponent<engine::RectMask>();
    engine::SceneObject& darken = runtime.CreateObject(kDarkenName, &mask);
    engine::Image& image = AddPicture(darken, sprites_, "onboarding/darken");
    // The copy has the same size as the main darkening, so the two holes coincide when both are
    // centred on one point. Here it starts at the middle of the band.
    AddRect(darken, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, darkenSize);
    return &image;
}

// Reads the scene without changing it, and must run after Build to find the overlay's parts. An
// object can be present while its part is null, since Build leaves out components whose targets
// were missing.
OnboardingManager::Parts OnboardingBuilder::FindParts(const engine::SceneObject& canvas,
                                                      const engine::SceneObject& board,
                                                      const OnboardingScriptSettings& script) {
    OnboardingManager::Parts parts;
    engine::SceneObject* overlay = FindOverlay(canvas);
    if (overlay != nullptr) {
        parts.onboardingCanvas = overlay;
        if (engine::SceneObject* pointer = overlay->Find(kPointerName)) {
            parts.pointer = pointer->GetComponent<OnboardingPointer>();
        }
        if (engine::SceneObject* spotlight = overlay->Find(kSpotlightName)) {
            parts.spotlight = spotlight->GetComponent<OnboardingSpotlight>();
        }
        for (int i = 0; i < OnboardingSettings::TextCount; ++i) {
            if (engine::SceneObject* text = overlay->Find(NameOf(i))) {
                parts.texts[static_cast<size_t>(i)] = text->GetComponent<TutorialText>();
            }
        }
    }
    // Only the built button counts here; the plain picture that Build accepts in its place gives
    // null.
    parts.buyTowerButton = UI::Buttons::BuyTowerButtonBuilder::Find(canvas);
    parts.firstSlot = FindSlot(canvas, board, script.firstSlot);
    parts.targetSlot = FindSlot(canvas, board, script.targetSlot);
    parts.lockedSlot = FindSlot(canvas, board, script.lockedSlot);
    parts.waveStarter = UI::Starter::WaveStarterBuilder::Find(canvas);
    if (engine::SceneObject* bin = canvas.Find("Bin")) {
        parts.trash = bin->GetComponent<Trash>();
    }
    parts.tutorialButton = canvas.Find("Tutorial Button");
    return parts;
}

// The order in which the slots are collected is the numbering. With 4 panel and 10 ground slots,
// ID 2 is the third panel slot, ID 4 the first ground slot, ID 13 the last one, and ID 14 gives
// null. A missing parent leaves its list empty, so without a panel ID 0 is already a ground slot.
SlotController* OnboardingBuilder::FindSlot(const engine::SceneObject& canvas,
                                            const engine::SceneObject& board, int id) {
    std::vector<SlotController*> panel;
    std::vector<SlotController*> ground;
    if (engine::SceneObject* parent = BoardBuilder::FindPanelSlots(canvas)) {
        parent->GetComponentsInChildren(panel, true);
    }
    if (engine::SceneObject* parent = BoardBuilder::FindGroundSlots(board)) {
        parent->GetComponentsInChildren(ground, true);
    }
    // Tested before the cast, because size_t has no negative values and -1 would become its
    // largest one.
    if (id < 0) {
        return nullptr;
    }
    const auto index = static_cast<size_t>(id);
    if (index < panel.size()) {
        return panel[index];
    }
    // The subtraction cannot wrap: an index below the panel's count has already returned.
    return index - panel.size() < ground.size() ? ground[index - panel.size()] : nullptr;
}

engine::SceneObject* OnboardingBuilder::FindOverlay(const engine::SceneObject& canvas) {
    return canvas.Find(kOverlayName);
}
