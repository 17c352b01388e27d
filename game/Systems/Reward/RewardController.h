// The timed reward in the HUD: shown once the player has reached the designers' wave, it pays the
// tower price times a multiplier that grows with the wave, with coins flying to the money counter,
// and then cools down for a number of real minutes (the first cooldown has its own length). The
// cooldown's end is saved as wall-clock time, so it runs on while the game is closed. The UIManager
// initializes it; RewardBuilder builds it into the HUD.
#pragma once

#include <chrono>
#include <functional>

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace UI::Buttons {
class PressableButton;
}

namespace Systems::Reward {

class RewardButton;
struct RewardSettings;

class RewardController : public engine::Component {
public:
    static constexpr const char* ProgressKey = "RewardInProgress";
    static constexpr const char* TimerKey = "RewardTimerEnd";
    static constexpr const char* FirstRewardKey = "FirstRewardCollected";
    static constexpr const char* NotificationChannelID = "default_channel";

    // What the reward reads of the game and whom it pays. RewardFeed fills it from the managers;
    // tests give their own.
    struct Feed {
        engine::Event<>* waveStarted = nullptr;
        std::function<double()> towerPrice;
        std::function<int()> currentWave;
        std::function<int()> maxReachedWave;
        std::function<void(double, engine::Vector2)> addValueFromReward;
    };

    RewardController(const RewardSettings& settings, UI::Buttons::PressableButton& button,
                     RewardButton& rewardButton, engine::Text* timeText, Feed feed)
        : settings_(settings),
          pressableButton_(button),
          rewardButton_(rewardButton),
          timeText_(timeText),
          feed_(std::move(feed)) {}

    void Initialize();
    void Hide();
    void OnDestroy() override;

    bool IsVisible() const { return isVisible_; }
    bool InProgress() const { return inProgress_; }
    // Shown, past its show delay and not cooling down: a tap collects.
    bool IsReady() const;
    std::chrono::system_clock::time_point TimerEnd() const { return timerEnd_; }
    // What a collection pays now.
    double RewardAmount() const;
    int RewardsCollected() const { return rewardsCollected_; }

private:
    void CheckIfCanShow();
    void Show();
    engine::Routine ShowRoutine();
    void Load();
    void OnButtonClicked();
    void CollectReward();
    void StartTimer();
    engine::Routine TimerRoutine();
    void OnTimerFinished();
    void FormatTimer(std::chrono::seconds left);
    void SetProgress(bool inProgress);

    const RewardSettings& settings_;
    UI::Buttons::PressableButton& pressableButton_;
    RewardButton& rewardButton_;
    engine::Text* timeText_;
    Feed feed_;
    engine::Wait showDelay_;
    std::chrono::system_clock::time_point timerEnd_{};
    bool inProgress_ = false;
    bool isVisible_ = false;
    char timerFormat_[8] = {};
    int rewardsCollected_ = 0;
    engine::RoutineHandle showRoutine_;
    engine::RoutineHandle timerRoutine_;
    engine::ScopedConnection click_;
    engine::ScopedConnection waveStarted_;
};

}  // namespace Systems::Reward
