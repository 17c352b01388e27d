// The reward's notices while the game is out of focus or minimised: one when the running cooldown
// ends and a daily reminder at the designers' hour. Desktop notification servers show a notice at
// once and keep no schedule, so this component keeps it on the runtime's wall clock and shows each
// notice when its time comes while the game runs unfocused. Losing focus during a cooldown arms
// both; gaining focus, like a new start, cancels them and closes the ones on screen. Nothing runs
// while the game is closed: the cooldown's saved end makes the reward ready on the next start.
// RewardBuilder puts it beside the reward in the HUD; it ends with the game scene.
#pragma once

#include <chrono>
#include <optional>

#include "engine/core/Event.h"
#include "engine/platform/Notifier.h"
#include "engine/scene/Component.h"

namespace Systems::Reward {

class RewardController;
struct RewardSettings;

class RewardNotifications : public engine::Component {
public:
    using WallTime = std::chrono::system_clock::time_point;

    static constexpr const char* TitleTerm = "REWARD TITLE";
    static constexpr const char* TextTerm = "REWARD TEXT";
    // The game's icon for both of the notice's icons (the desktop entry's and the window's).
    static constexpr const char* Icon = "tierfall";

    RewardNotifications(const RewardSettings& settings, const RewardController& reward)
        : settings_(settings), reward_(reward) {}

    void Start() override;
    void Tick() override;
    void OnDestroy() override;

    bool Armed() const { return armed_; }
    // When the cooldown-end notice is due; nothing once shown or when none is armed.
    std::optional<WallTime> CooldownNoticeAt() const { return cooldownNoticeAt_; }
    // When the daily reminder is next due (only meaningful while armed).
    WallTime NextReminderAt() const { return nextReminderAt_; }

    // The notice both times: "🎁 " and the title term, the text term and " 💰", the game's icon.
    static engine::Notification BuildNotice();
    // Today's local midnight + `days` days + `hours` hours. A time that is already past (days 0
    // and an hour gone by) is moved on by whole days to the first one ahead, so leaving the game
    // never shows a reminder at once.
    static WallTime FirstReminder(WallTime now, int days, int hours);
    // The same local time of day one day later (23 or 25 hours across a clock change).
    static WallTime NextDay(WallTime at);

private:
    void OnFocusChanged(bool focused);
    void Arm();
    void CancelAll();
    void Send(engine::NotificationId& shown);

    const RewardSettings& settings_;
    const RewardController& reward_;
    bool armed_ = false;
    std::optional<WallTime> cooldownNoticeAt_;
    WallTime nextReminderAt_{};
    // What this game showed, to close on return; 0 for none (servers number notices from 1).
    engine::NotificationId cooldownShown_ = 0;
    engine::NotificationId reminderShown_ = 0;
    bool reportedNoServer_ = false;
    engine::ScopedConnection focusChanged_;
};

}  // namespace Systems::Reward
