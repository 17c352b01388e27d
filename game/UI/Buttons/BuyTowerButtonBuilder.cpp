/*
 * Assembles the buy button on an existing panel object. Build makes the face from the layout
 * first, because the moving and darkening parts, the tier picture and the price label are then
 * looked up by name in the finished objects. The component that drives them is added last, as it
 * takes references to the others, and is returned without being initialized.
 */
#include "game/UI/Buttons/BuyTowerButtonBuilder.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Tower/TowerImageScaler.h"
#include "game/UI/Buttons/BuyTowerButtonLayout.h"
#include "game/UI/Buttons/BuyTowerButtonWithScaler.h"
#include "game/UI/Buttons/PressableButton.h"
#include "game/UI/ShadowText.h"
#include "game/UI/Views/ElementBuilder.h"

namespace UI::Buttons {

namespace {

// Find depends on this name, while Build accepts an object of whatever name; a button built on an
// object named otherwise will not be found.
constexpr const char* kButtonName = "Buy Button";

// The named object of the button: the button itself or one below it.
engine::SceneObject* Part(engine::SceneObject& button, const std::string& name) {
    // Testing the button's own name first lets the layout's lists include the button itself, whose
    // image is the depth, next to parts of the face.
    return button.Name() == name ? &button : button.Find(name);
}

}  // namespace

BuyTowerButtonWithScaler& BuyTowerButtonBuilder::Build(engine::SceneObject& buyButton,
                                                       Popup& popup) const {
    engine::Runtime& runtime = buyButton.GetRuntime();
    const ElementBuilder::Animations noAnimations;
    engine::SceneObject& face =
        ElementBuilder(runtime, sprites_, noAnimations).Build(layout_.face, buyButton);

    PurchaseLooks looks;
    looks.enabledFace = sprites_.Find(layout_.enabledFace);
    looks.enabledDepth = sprites_.Find(layout_.enabledDepth);
    looks.disabledFace = sprites_.Find(layout_.disabledFace);
    looks.disabledDepth = sprites_.Find(layout_.disabledDepth);
    for (const std::string* name : {&layout_.enabledFace, &layout_.enabledDepth,
                                    &layout_.disabledFace, &layout_.disabledDepth}) {
        // A missing sprite is logged and building continues with a null pointer in the looks,
        // which is why the depth sprite is tested before it is used below.
        if (sprites_.Find(*name) == nullptr) {
            runtime.GetLog().Error("BuyTowerButtonBuilder: no sprite \"" + *name + "\"");
        }
    }
    looks.faceImage = face.GetComponent<engine::Image>();
    looks.depthImage = buyButton.GetComponent<engine::Image>();
    // The panel's picture shows the whole button; from now on it is only the lip under the face.
    if (looks.depthImage != nullptr && looks.enabledDepth != nullptr) {
        looks.depthImage->sprite = *looks.enabledDepth;
    }

    auto& button = buyButton.AddComponent<PressableButton>(settings_);
    for (const std::string& name : layout_.moveElements) {
        // A name that matches no object is skipped without a message. A part that has no
        // RectTransform adds a null entry, which PressableButton leaves out when it loads its
        // lists.
        if (engine::SceneObject* part = Part(buyButton, name)) {
            button.moveElements.push_back(part->GetComponent<engine::RectTransform>());
        }
    }
    for (const std::string& name : layout_.darkenElements) {
        if (engine::SceneObject* part = Part(buyButton, name)) {
            button.darkenElements.push_back(part->GetComponent<engine::Graphic>());
        }
    }
    // Has to be set before the button is initialized, since the pressed positions are worked out
    // from it at that point.
    button.moveOffset = layout_.moveOffset;
    button.SetClickSound(layout_.clickSound);

    // The layout has refused a face without these three.
    engine::SceneObject& picture = *face.Find("Tier Picture");
    auto& scaler = picture.AddComponent<TowerImageScaler>();
    scaler.rect = picture.GetComponent<engine::RectTransform>();
    scaler.image = picture.GetComponent<engine::Image>();
    // Shown with the first tier the roster announces.
    scaler.image->enabled = false;
    scaler.text = face.Find("Tier Number")->GetComponent<engine::Text>();
    scaler.maxRectSize = layout_.maxRectSize;
    scaler.highlightDuration = layout_.highlightDuration;
    scaler.highlightScale = layout_.highlightScale;

    ShadowText& price = *face.Find("Price Text")->GetComponent<ShadowText>();
    return buyButton.AddComponent<BuyTowerButtonWithScaler>(
        button, price, popup, scaler, looks, layout_.buySound, layout_.disabledSound);
}

BuyTowerButtonWithScaler* BuyTowerButtonBuilder::Find(const engine::SceneObject& canvas) {
    engine::SceneObject* button = canvas.Find(kButtonName);
    return button != nullptr ? button->GetComponent<BuyTowerButtonWithScaler>() : nullptr;
}

}  // namespace UI::Buttons
