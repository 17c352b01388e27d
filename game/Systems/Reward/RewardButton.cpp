/*
 * Switches the reward between its ready and cooldown states and plays its pops; the controller
 * decides when. Enable and Disable each change the click flag, the sprites, the two labels and the
 * click scale together, so these do not drift apart. Both animations share one tween, and a new
 * pop replaces the one still running.
 */
#include "game/Systems/Reward/RewardButton.h"

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "game/Audio/AudioManager.h"
#include "game/Systems/Reward/RewardSettings.h"
#include "game/UI/Buttons/PressableButton.h"

namespace Systems::Reward {

void RewardButton::Initialize() {
    // A second call would otherwise initialize the button again and replace the subscription.
    if (initialized_) {
        return;
    }
    initialized_ = true;
    button_.Initialize();
    click_ = button_.OnClick.Subscribe([this] { CheckIfDisabled(); });
}

// `canClick_` starts out false, so the controller refuses to collect until this has run once.
void RewardButton::Enable() {
    canClick_ = true;
    looks_.Show(true);
    if (counterText_ != nullptr) {
        counterText_->SetActive(false);
    }
    if (claimText_ != nullptr) {
        claimText_->SetActive(true);
    }
    // The ready button keeps its size when clicked: the collect pop is its answer.
    button_.SetClickScale(1.0f);
}

void RewardButton::Disable() {
    canClick_ = false;
    looks_.Show(false);
    if (counterText_ != nullptr) {
        counterText_->SetActive(true);
    }
    if (claimText_ != nullptr) {
        claimText_->SetActive(false);
    }
    button_.SetClickScale(settings_.disabledClickScale);
}

void RewardButton::HighlightAnimation(bool playSound) {
    Pop(settings_.scaleMultiplier, settings_.scaleDuration);
    if (playSound) {
        AudioManager::Play(settings_.highlightSound);
    }
}

void RewardButton::CollectAnimation() {
    Pop(settings_.collectScaleMultiplier, settings_.collectScaleDuration);
    AudioManager::Play(settings_.collectSound);
}

// Jumps to the scale `from` and springs back to 1, whatever the scale was before. The old tween is
// killed first, because two tweens on one scale would pull against each other.
void RewardButton::Pop(float from, float duration) {
    if (pop_.IsActive()) {
        pop_.Kill();
    }
    engine::Transform& transform = GetTransform();
    transform.SetLocalScale({from, from, from});
    pop_ = engine::Runtime::Current()
               .Tweens()
               .Scale(transform, {1.0f, 1.0f, 1.0f}, duration)
               .SetEase(engine::Ease::OutElastic)
               .SetUpdate(engine::TimeStream::Unscaled);
}

void RewardButton::CheckIfDisabled() {
    if (!canClick_) {
        AudioManager::Play(settings_.disabledSound);
    }
}

// The tween works on this object's transform and the click handler captures `this`, so neither may
// outlast the component.
void RewardButton::OnDestroy() {
    if (pop_.IsActive()) {
        pop_.Kill();
    }
    click_ = {};
}

}  // namespace Systems::Reward
