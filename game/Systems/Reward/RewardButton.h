// The reward button's looks and pops: the ready look (claim label) and the cooldown look (time
// label), the highlight pop that brings the reward in and the collect pop, and the sound a tap
// makes during a cooldown. Sits on the same object as RewardController, whose Show sets the scale
// to 0 that the highlight pop brings back to 1.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/UI/Buttons/PurchaseLooks.h"

namespace engine {
class SceneObject;
}

namespace UI::Buttons {
class PressableButton;
}

namespace Systems::Reward {

struct RewardSettings;

class RewardButton : public engine::Component {
public:
    RewardButton(const RewardSettings& settings, UI::Buttons::PressableButton& button,
                 UI::Buttons::PurchaseLooks looks, engine::SceneObject* counterText,
                 engine::SceneObject* claimText)
        : settings_(settings),
          button_(button),
          looks_(looks),
          counterText_(counterText),
          claimText_(claimText) {}

    void Initialize();
    void Enable();
    void Disable();
    void HighlightAnimation(bool playSound);
    void CollectAnimation();
    bool CanClick() const { return canClick_; }
    void OnDestroy() override;

private:
    void Pop(float from, float duration);
    void CheckIfDisabled();

    const RewardSettings& settings_;
    UI::Buttons::PressableButton& button_;
    UI::Buttons::PurchaseLooks looks_;
    engine::SceneObject* counterText_;
    engine::SceneObject* claimText_;
    bool canClick_ = false;
    bool initialized_ = false;
    engine::Tween pop_;
    engine::ScopedConnection click_;
};

}  // namespace Systems::Reward
