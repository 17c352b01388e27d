/*
 * Assembles the reward as a small tree under the HUD: the root carries the lip image, the press
 * behaviour, the looks and the controller; the face hangs below it and holds the coin and the time
 * label. Parts are created in the order they depend on each other, since the looks need both
 * images, the reward button needs the looks and labels, and the controller needs the reward
 * button. The managers are reached only through the feed, whose functions look them up when
 * called.
 */
#include "game/Systems/Reward/RewardBuilder.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Coins/MoneyManager.h"
#include "game/Systems/Reward/RewardButton.h"
#include "game/Systems/Reward/RewardNotifications.h"
#include "game/Systems/Reward/RewardSettings.h"
#include "game/Systems/WaveManager.h"
#include "game/Tower/TowerManager.h"
#include "game/UI/Buttons/PressableButton.h"

namespace Systems::Reward {

namespace {

// The face sits on its lip, raised by this share of the button's height; the press sinks it.
constexpr float kFaceLift = 0.06f;
// Shares of the button's height as well: at a height of 100 the coin's box is 62 by 62 and the
// label's font size 26.
constexpr float kIconShare = 0.62f;
constexpr float kLabelFontShare = 0.26f;

// Reports a missing sprite and returns nullptr, so the build goes on and the log names what was
// not found. Callers have to allow for the null.
const engine::Sprite* FindSprite(engine::Runtime& runtime, const engine::SpriteCatalog& sprites,
                                 const std::string& name) {
    const engine::Sprite* found = sprites.Find(name);
    if (found == nullptr) {
        runtime.GetLog().Error("RewardBuilder: no sprite \"" + name + "\"");
    }
    return found;
}

// Adds a child that fills its parent: the anchors sit on opposite corners and the size delta is
// zero, so it takes the parent's size and follows its changes. `offset` then shifts the whole
// rectangle without resizing it.
engine::RectTransform& AddStretched(engine::SceneObject& parent, const char* name,
                                    engine::Vector2 offset) {
    engine::SceneObject& object = parent.GetRuntime().CreateObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition(offset);
    return rect;
}

}  // namespace

RewardController& RewardBuilder::Build(engine::SceneObject& hud,
                                       RewardController::Feed feed) const {
    engine::Runtime& runtime = hud.GetRuntime();
    engine::SceneObject& reward = runtime.CreateObject(ObjectName, &hud);
    auto& rect = reward.AddComponent<engine::RectTransform>();
    // Both anchors on the same corner, the upper left, make the size fixed and the position
    // relative to that corner.
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.SetSize(settings_.size);
    rect.SetAnchoredPosition(settings_.position);

    UI::Buttons::PurchaseLooks looks;
    looks.enabledFace = FindSprite(runtime, sprites_, settings_.enabledFace);
    looks.enabledDepth = FindSprite(runtime, sprites_, settings_.enabledDepth);
    looks.disabledFace = FindSprite(runtime, sprites_, settings_.disabledFace);
    looks.disabledDepth = FindSprite(runtime, sprites_, settings_.disabledDepth);
    // The lip catches the taps for the whole button.
    looks.depthImage = &reward.AddComponent<engine::Image>();

    engine::RectTransform& face =
        AddStretched(reward, "Reward Face", {0.0f, settings_.size.y * kFaceLift});
    looks.faceImage = &face.Object().AddComponent<engine::Image>();
    // The face covers most of the lip, so it must let taps through; the coin and the time label
    // switch off their raycasts for the same reason.
    looks.faceImage->raycastTarget = false;
    // Needs both images set above, and gives the button its enabled look before the controller
    // decides on the real state.
    looks.Show(true);

    // Ready: a coin on the gift. Cooling down: the time left over it.
    engine::SceneObject& claim = runtime.CreateObject("Claim", &face.Object());
    auto& claimRect = claim.AddComponent<engine::RectTransform>();
    claimRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    const float iconSide = settings_.size.y * kIconShare;
    claimRect.SetSize({iconSide, iconSide});
    claimRect.SetAnchoredPosition({0.0f, 0.0f});
    auto& coin = claim.AddComponent<engine::Image>();
    coin.preserveAspect = true;
    coin.raycastTarget = false;
    // Without the sprite the image stays in place with none assigned, and the error is already
    // logged.
    if (const engine::Sprite* icon = FindSprite(runtime, sprites_, "ui/icon_coin")) {
        coin.sprite = *icon;
    }

    engine::RectTransform& counter = AddStretched(face.Object(), "Counter", {0.0f, 0.0f});
    auto& timeText = counter.Object().AddComponent<engine::Text>();
    timeText.fontSize = settings_.size.y * kLabelFontShare;
    timeText.shadow = true;
    timeText.wrap = false;
    timeText.raycastTarget = false;
    // Starts in the ready arrangement, coin on and time off; RewardButton's Enable and Disable
    // swap the two from then on.
    counter.Object().SetActive(false);

    auto& button = reward.AddComponent<UI::Buttons::PressableButton>(buttons_);
    button.moveElements.push_back(&face);
    button.darkenElements.push_back(looks.faceImage);
    button.darkenElements.push_back(looks.depthImage);
    // Exactly undoes the face's lift: at a height of 100 the face stands 6 units up and a press
    // moves it by -6, flush with the lip. Changing one without the other would leave a gap or an
    // overshoot.
    button.moveOffset = -settings_.size.y * kFaceLift;

    // The looks are copied into the component, so every field has to be filled before this line.
    auto& rewardButton =
        reward.AddComponent<RewardButton>(settings_, button, looks, &counter.Object(), &claim);
    auto& controller = reward.AddComponent<RewardController>(settings_, button, rewardButton,
                                                             &timeText, std::move(feed));
    // Beside the reward rather than on it: the reward's object is off until it shows, and the
    // schedule has to start with the game.
    runtime.CreateObject(NotificationsName, &hud)
        .AddComponent<RewardNotifications>(settings_, controller);
    return controller;
}

RewardController* RewardBuilder::Find(const engine::SceneObject& root) {
    engine::SceneObject* object = root.Find(ObjectName);
    return object != nullptr ? object->GetComponent<RewardController>() : nullptr;
}

// The managers are looked up on each call instead of being captured, so the feed can be made
// before they exist. Until then the price reads as 0, the highest wave as 0, and a payment is
// dropped.
RewardController::Feed RewardBuilder::FeedFromManagers() {
    RewardController::Feed feed;
    feed.waveStarted = &WaveManager::OnWaveStarted;
    feed.towerPrice = [] {
        TowerManager* towers = TowerManager::Instance();
        return towers != nullptr ? towers->TowerPrice() : 0.0;
    };
    feed.currentWave = &WaveManager::CurrentWave;
    feed.maxReachedWave = [] {
        WaveManager* waves = WaveManager::Instance();
        return waves != nullptr ? waves->MaxReachedWave() : 0;
    };
    feed.addValueFromReward = [](double amount, engine::Vector2 point) {
        if (Coins::MoneyManager* money = Coins::MoneyManager::Instance()) {
            money->AddValueFromReward(amount, point);
        }
    };
    return feed;
}

}  // namespace Systems::Reward
