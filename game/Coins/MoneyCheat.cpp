/*
 * Builds a small labelled button under the money counter and turns each tap on it into a
 * hundredfold balance through MoneyManager. Create only assembles the objects; Start later finds
 * the manager and decides whether the button stays active.
 */
#include "game/Coins/MoneyCheat.h"

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Coins/MoneyManager.h"
#include "game/Systems/LoadManager.h"

namespace Coins {

namespace {

constexpr engine::Color kButtonColor{1.0f, 0.788f, 0.235f, 1.0f};  // gold #FFC93C
constexpr engine::Color kLabelColor{0.118f, 0.141f, 0.2f, 1.0f};   // outline #1E2433

}  // namespace

MoneyCheat& MoneyCheat::Create(engine::RectTransform& counterPanel,
                               const engine::SpriteCatalog& sprites) {
    engine::Runtime& runtime = counterPanel.Object().GetRuntime();
    engine::SceneObject& object = runtime.CreateObject("Money Cheat", &counterPanel.Object());
    auto& rect = object.AddComponent<engine::RectTransform>();
    // Read once, so a later resize of the panel is not followed. A panel 100 high gives a button
    // 98 by 70, set 7 below it, with text of size 31.5.
    const float size = counterPanel.Size().y * 0.7f;
    // Hanging below the panel's right end, clear of the wave indicator beside the panel.
    rect.SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
    rect.SetPivot({1.0f, 1.0f});
    rect.SetSize({size * 1.4f, size});
    rect.SetAnchoredPosition({0.0f, -size * 0.1f});
    auto& image = object.AddComponent<engine::Image>();
    image.color = kButtonColor;
    // Without the sprite the image keeps just its colour, and the button is still created.
    if (const engine::Sprite* sprite = sprites.Find("ui/button")) {
        image.sprite = *sprite;
        image.type = engine::Image::Type::Sliced;
    }

    engine::SceneObject& label = runtime.CreateObject("Label", &object);
    auto& labelRect = label.AddComponent<engine::RectTransform>();
    // Anchors on opposite corners with a zero size delta stretch the label over the whole button.
    labelRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    labelRect.SetSizeDelta({0.0f, 0.0f});
    labelRect.SetAnchoredPosition({0.0f, 0.0f});
    auto& text = label.AddComponent<engine::Text>();
    text.text = "x100";
    text.fontSize = size * 0.45f;
    text.color = kLabelColor;
    text.wrap = false;
    return object.AddComponent<MoneyCheat>();
}

void MoneyCheat::Start() {
    // Null if no manager has been initialized by now; taps then do nothing.
    manager_ = MoneyManager::Instance();
    Object().SetActive(LoadManager::CheatsEnabled());
}

void MoneyCheat::OnPointerClick(const engine::PointerEventData&) {
    if (manager_ != nullptr) {
        // Loads the saved balance first if needed; a balance of 0 stays 0, and a product that
        // overflows is refused.
        manager_->CheatMoney();
    }
}

}  // namespace Coins
