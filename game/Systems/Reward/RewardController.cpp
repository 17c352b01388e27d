/*
 * Drives the reward from hidden to ready to cooling down and back to ready. Initialize hides the
 * object and shows it at once or at a later wave start; Show waits out a delay, then Load picks
 * the state from the saved preferences. A click pays, saves the cooldown's end and starts
 * TimerRoutine, which compares that end with the clock until it has passed. `inProgress_` and its
 * saved copy tell the two shown states apart.
 */
#include "game/Systems/Reward/RewardController.h"

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/Systems/Reward/RewardButton.h"
#include "game/Systems/Reward/RewardClock.h"
#include "game/Systems/Reward/RewardSettings.h"
#include "game/Tools/Utils.h"
#include "game/UI/Buttons/PressableButton.h"

namespace Systems::Reward {

namespace {

std::chrono::system_clock::time_point Now() {
    return engine::Runtime::Current().GetTime().Now();
}

}  // namespace

void RewardController::Initialize() {
    click_ = pressableButton_.OnClick.Subscribe([this] { OnButtonClicked(); });
    if (feed_.waveStarted != nullptr) {
        waveStarted_ = feed_.waveStarted->Subscribe([this] { CheckIfCanShow(); });
    }
    showDelay_ = engine::Wait{settings_.ShowDelay(), engine::TimeStream::Unscaled};
    rewardButton_.Initialize();
    // Has to come before the check below, which may switch the object on again straight away.
    Object().SetActive(false);
    CheckIfCanShow();
}

// Leaves the preferences alone, so a saved cooldown keeps its end while the reward is hidden.
void RewardController::Hide() {
    StopAllRoutines();
    showRoutine_ = {};
    timerRoutine_ = {};
    isVisible_ = false;
    Object().SetActive(false);
}

void RewardController::OnDestroy() {
    click_ = {};
    waveStarted_ = {};
}

bool RewardController::IsReady() const {
    return isVisible_ && pressableButton_.IsInteractable() && !inProgress_ &&
           rewardButton_.CanClick();
}

// Runs at start and at each wave start until the reward is shown. With a threshold of 3, a highest
// wave of 2 keeps it hidden and 3 shows it. Without a feed the highest wave counts as 0.
void RewardController::CheckIfCanShow() {
    const int reached = feed_.maxReachedWave ? feed_.maxReachedWave() : 0;
    if (isVisible_ || settings_.ShowAtWave() > static_cast<float>(reached)) {
        return;
    }
    Show();
    // The reward has been shown, so later wave starts no longer matter.
    waveStarted_ = {};
}

// Until the delay is over the object is active but has no size and takes no clicks; Load's
// highlight pop then brings the scale to 1.
void RewardController::Show() {
    isVisible_ = true;
    Object().SetActive(true);
    GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
    pressableButton_.SetInteractable(false);
    showRoutine_ = StartRoutine(ShowRoutine());
}

engine::Routine RewardController::ShowRoutine() {
    co_await engine::WaitFor{showDelay_};
    showRoutine_ = {};
    pressableButton_.SetInteractable(true);
    Load();
}

// Restores the state left by the last session. The highlight sound plays only for a ready reward;
// a cooldown comes back silently. If the saved end has already passed, TimerRoutine finishes in
// its first round and the reward becomes ready.
void RewardController::Load() {
    engine::PreferenceStore& prefs = engine::Runtime::Current().Prefs();
    inProgress_ = prefs.GetInt(ProgressKey, 0) != 0;
    if (!inProgress_) {
        rewardButton_.Enable();
        rewardButton_.HighlightAnimation(true);
        return;
    }
    rewardButton_.Disable();
    rewardButton_.HighlightAnimation(false);
    const std::string saved = prefs.GetString(TimerKey, "");
    if (const auto end = RewardClock::ParseTimerEnd(saved)) {
        timerEnd_ = *end;
    } else {
        // A cooldown whose end cannot be read would never end: the reward is given back at once
        // rather than lost for good.
        engine::Runtime::Current().GetLog().Error(std::string("RewardController: unreadable \"") +
                                                  TimerKey + "\" \"" + saved +
                                                  "\"; the cooldown ends now");
        timerEnd_ = Now();
    }
    timerRoutine_ = StartRoutine(TimerRoutine());
}

// Pays first, then starts the cooldown, which sets `inProgress_` and so turns away further clicks
// until the timer is done.
void RewardController::OnButtonClicked() {
    if (inProgress_ || !rewardButton_.CanClick()) {
        return;
    }
    CollectReward();
    StartTimer();
}

// Without a price feed the price counts as 0, and without a wave feed the wave counts as 1. The
// rounding comes last, so it applies to the multiplied amount: a price of 40 at a multiplier of
// 1.5 goes in as 60.
double RewardController::RewardAmount() const {
    const double price = feed_.towerPrice ? feed_.towerPrice() : 0.0;
    const int wave = feed_.currentWave ? feed_.currentWave() : 1;
    const float multiplier = settings_.GetMultiplier(wave);
    return Utils::RoundToMultipleOfFive(price * static_cast<double>(multiplier));
}

void RewardController::CollectReward() {
    const engine::Vector3 position = GetTransform().Position();
    if (feed_.addValueFromReward) {
        feed_.addValueFromReward(RewardAmount(), {position.x, position.y});
    }
    ++rewardsCollected_;
    rewardButton_.CollectAnimation();
}

void RewardController::StartTimer() {
    engine::PreferenceStore& prefs = engine::Runtime::Current().Prefs();
    int minutes = settings_.NextCooldown();
    // The flag is saved on the first collection, so the first cooldown's length is used once and
    // the regular one from then on, also in later sessions.
    if (prefs.GetInt(FirstRewardKey, 0) == 0) {
        prefs.SetInt(FirstRewardKey, 1);
        minutes = settings_.FirstCooldown();
    }
    // An absolute end, not a remaining time: 30 minutes collected at 14:05:09 are saved as
    // 14:35:09, and Load needs no record of how long the game was closed.
    timerEnd_ = Now() + std::chrono::minutes(minutes);
    prefs.SetString(TimerKey, RewardClock::FormatTimerEnd(timerEnd_));
    SetProgress(true);
    rewardButton_.Disable();
    timerRoutine_ = StartRoutine(TimerRoutine());
}

engine::Routine RewardController::TimerRoutine() {
    while (inProgress_) {
        // Measured anew against the clock each round, so uneven waits do not add up to an error.
        // The cast cuts off fractions: with 0.4 seconds left the count is 0 and the cooldown ends.
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(timerEnd_ - Now());
        FormatTimer(left);
        if (left.count() > 0) {
            co_await engine::WaitFor{settings_.RefreshRate()};
        } else {
            timerRoutine_ = {};
            // Clears `inProgress_`, which is what ends the loop.
            OnTimerFinished();
        }
    }
}

void RewardController::OnTimerFinished() {
    SetProgress(false);
    rewardButton_.Enable();
    rewardButton_.HighlightAnimation(true);
}

void RewardController::FormatTimer(std::chrono::seconds left) {
    const int length = RewardClock::FormatTimer(left, timerFormat_);
    if (timeText_ != nullptr) {
        // The buffer is a member reused each round; the returned length leaves out the terminator.
        timeText_->text.assign(timerFormat_, static_cast<size_t>(length));
    }
}

// Changes the member and its saved copy together; setting only one would make the next session
// start in a different state.
void RewardController::SetProgress(bool inProgress) {
    inProgress_ = inProgress;
    engine::Runtime::Current().Prefs().SetInt(ProgressKey, inProgress ? 1 : 0);
}

}  // namespace Systems::Reward
