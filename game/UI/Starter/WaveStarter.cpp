#include "game/UI/Starter/WaveStarter.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Audio/AudioManager.h"
#include "game/Coins/MoneyManager.h"
#include "game/Systems/InputManager.h"
#include "game/Systems/PathManager.h"
#include "game/UI/Starter/EarlyStartReward.h"
#include "game/UI/Starter/WaveStarterSettings.h"

namespace UI::Starter {

WaveStarter::WaveStarter(const WaveStarterSettings& settings, const TimerSettings& timing,
                         Feed feed, Parts parts)
    : settings_(settings),
      timing_(timing),
      feed_(std::move(feed)),
      parts_(parts),
      openAnimation_(engine::Animator::StringToHash("Open")),
      closeAnimation_(engine::Animator::StringToHash("Close")) {
    timing_.Setup();
}

void WaveStarter::Awake() {
    animator_ = Object().GetComponent<engine::Animator>();
    if (animator_ != nullptr) {
        animator_->SetClipEndHandler(
            [this](const engine::AnimationState& state) { OnClipEnd(state); });
    }
    if (!Object().Children().empty()) {
        popup_ = Object().Children().front();
        popup_->SetActive(false);
    }
    HideStarter();
    if (feed_.buttonPressed != nullptr) {
        buttonPressed_ = feed_.buttonPressed->Subscribe([this] { ForceClose(); });
    }
}

void WaveStarter::SetupWaveEvent() {
    if (waveEventSetup_ || feed_.waveEnded == nullptr) {
        return;
    }
    waveEventSetup_ = true;
    waveEnded_ = feed_.waveEnded->Subscribe([this] { OpenWithDelay(); });
}

void WaveStarter::Tick() {
    if (!positioned_) {
        positioned_ = true;
        SetupPosition();
    }
}

// Only the x follows the path: the designers keep the popup at its height in the HUD.
void WaveStarter::SetupPosition() {
    auto* rect = Object().GetComponent<engine::RectTransform>();
    if (rect == nullptr || parts_.canvasRect == nullptr || InputManager::MainCamera() == nullptr) {
        return;
    }
    const engine::Vector2 point =
        InputManager::GetPositionInCanvas(PathManager::PopupPoint(), *parts_.canvasRect);
    rect->SetAnchoredPosition({point.x, rect->AnchoredPosition().y});
}

void WaveStarter::OpenWithDelay() {
    HideStarter();
    StopAllRoutines();
    openRoutine_ = {};
    countdownRoutine_ = {};
    if (timing_.skipDelays) {
        OnFinished.Raise();
        return;
    }
    Object().SetActive(true);
    phase_ = Phase::Waiting;
    openRoutine_ = StartRoutine(OpenAfterDelay());
}

engine::Routine WaveStarter::OpenAfterDelay() {
    co_await engine::WaitFor{timing_.DelayBeforeStarter()};
    openRoutine_ = {};
    Open();
}

void WaveStarter::Open() {
    const int wave = feed_.currentWave ? feed_.currentWave() : 1;
    const bool boss = feed_.isBossWave && feed_.isBossWave(wave);
    if (parts_.text != nullptr) {
        parts_.text->text = std::to_string(wave);
        parts_.text->Object().SetActive(!boss);
    }
    if (parts_.skull != nullptr) {
        parts_.skull->SetActive(boss);
    }
    // The bar starts empty, and so does what a tap pays for: until the first countdown step a
    // tap is paid as the whole countdown saved, the same as the empty bar the player sees,
    // rather than for whatever the previous countdown had reached.
    progress_ = 0.0f;
    ShowBar(0.0f);
    // The popup is the visible part; it stays hidden while the starter waits to open.
    if (popup_ != nullptr) {
        popup_->SetActive(true);
    }
    phase_ = Phase::Opening;
    AudioManager::Play(settings_.showSound);
    if (animator_ != nullptr) {
        animator_->Play(openAnimation_);
    }
    OnOpened.Raise();
    // Without an open animation nothing would start the countdown.
    if (animator_ == nullptr) {
        StartCountdown();
    }
}

void WaveStarter::StartCountdown() {
    if (phase_ != Phase::Opening) {
        return;
    }
    phase_ = Phase::Counting;
    countdownRoutine_ = StartRoutine(Countdown());
}

engine::Routine WaveStarter::Countdown() {
    const float length = timing_.TimeBeforeNextWave();
    float total = 0.0f;
    engine::Runtime& runtime = engine::Runtime::Current();
    while (true) {
        if (total > length) {
            countdownRoutine_ = {};
            CountdownFinished();
            co_return;
        }
        total += runtime.GetTime().DeltaTime();
        progress_ = length > 0.0f ? std::clamp(total / length, 0.0f, 1.0f) : 1.0f;
        ShowBar(progress_);
        co_await engine::NextFrame{};
    }
}

void WaveStarter::OnPointerClick(const engine::PointerEventData&) {
    // Once the wave has been started, further taps (the close animation still shows the popup
    // under the finger) neither pay again nor start another wave, and make no sound.
    if (phase_ != Phase::Opening && phase_ != Phase::Counting) {
        return;
    }
    CollectReward();
    CountdownFinished();
}

void WaveStarter::CollectReward() {
    const float remaining = 1.0f - progress_;
    const double enemyValue = feed_.basicEnemyValue ? feed_.basicEnemyValue() : 0.0;
    const EarlyStartReward reward = EarlyStartReward::For(remaining, enemyValue, settings_);
    if (!reward.paid) {
        return;
    }
    if (settings_.printInfo) {
        engine::Runtime::Current().GetLog().Info(reward.Describe(remaining));
    }
    if (Coins::MoneyManager* money = Coins::MoneyManager::Instance()) {
        const engine::Vector3 position = GetTransform().Position();
        money->AddValueFromStarter(reward.amount, reward.coins, {position.x, position.y});
    }
}

void WaveStarter::CountdownFinished() {
    StopRoutine(countdownRoutine_);
    countdownRoutine_ = {};
    phase_ = Phase::Closing;
    OnFinished.Raise();
    Close();
}

void WaveStarter::Close() {
    // A wave end raised from within OnFinished may already have hidden or reopened the starter.
    if (phase_ != Phase::Closing) {
        return;
    }
    AudioManager::Play(settings_.confirmSound);
    if (animator_ != nullptr && Object().ActiveInHierarchy()) {
        animator_->Play(closeAnimation_);
    } else {
        OnCloseAnimationFinished();
    }
}

void WaveStarter::OnCloseAnimationFinished() {
    HideStarter();
}

void WaveStarter::ForceClose() {
    StopAllRoutines();
    openRoutine_ = {};
    countdownRoutine_ = {};
    HideStarter();
}

void WaveStarter::ShowBar(float fill) {
    if (parts_.progressBar != nullptr) {
        parts_.progressBar->SetFillAmount(fill);
        parts_.progressBar->color = settings_.colorTransition.Evaluate(fill);
    }
}

void WaveStarter::HideStarter() {
    phase_ = Phase::Hidden;
    if (popup_ != nullptr) {
        popup_->SetActive(false);
    }
    Object().SetActive(false);
}

void WaveStarter::OnClipEnd(const engine::AnimationState& state) {
    if (state.hash == openAnimation_) {
        StartCountdown();
    } else if (state.hash == closeAnimation_) {
        OnCloseAnimationFinished();
    }
}

}  // namespace UI::Starter
