#include "game/Systems/Reward/RewardNotifications.h"

#include <ctime>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/EventSystem.h"
#include "engine/text/Localization.h"
#include "game/Systems/Reward/RewardController.h"
#include "game/Systems/Reward/RewardSettings.h"

namespace Systems::Reward {

namespace {

RewardNotifications::WallTime Now() {
    return engine::Runtime::Current().GetTime().Now();
}

std::tm LocalTime(RewardNotifications::WallTime at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

// mktime works out the offset of the day it lands on, so an hour of the day stays that hour
// across a change of summer time.
RewardNotifications::WallTime FromLocal(std::tm local) {
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

}  // namespace

void RewardNotifications::Start() {
    // A new game starts with nothing scheduled and nothing of its own on screen.
    CancelAll();
    focusChanged_ = engine::Runtime::Current().Input().OnFocusChanged.Subscribe(
        this, &RewardNotifications::OnFocusChanged);
}

void RewardNotifications::OnDestroy() {
    // Notices on screen stay: what they say holds while the game is closed too.
    focusChanged_ = {};
}

void RewardNotifications::Tick() {
    if (!armed_) {
        return;
    }
    const WallTime now = Now();
    if (cooldownNoticeAt_ && now >= *cooldownNoticeAt_) {
        cooldownNoticeAt_.reset();
        Send(cooldownShown_);
    }
    if (now >= nextReminderAt_) {
        // After a sleep of several days one reminder stands for the ones missed.
        while (nextReminderAt_ <= now) {
            nextReminderAt_ = NextDay(nextReminderAt_);
        }
        Send(reminderShown_);
    }
}

void RewardNotifications::OnFocusChanged(bool focused) {
    if (focused) {
        CancelAll();
    } else if (reward_.InProgress()) {
        Arm();
    }
}

void RewardNotifications::Arm() {
    armed_ = true;
    cooldownNoticeAt_ = reward_.TimerEnd();
    nextReminderAt_ = FirstReminder(Now(), settings_.RepeatInDays(), settings_.RepeatInHours());
}

void RewardNotifications::CancelAll() {
    armed_ = false;
    cooldownNoticeAt_.reset();
    engine::Notifier& notifier = engine::Runtime::Current().Notifications();
    for (engine::NotificationId* shown : {&cooldownShown_, &reminderShown_}) {
        if (*shown != 0) {
            notifier.Close(*shown);
            *shown = 0;
        }
    }
}

void RewardNotifications::Send(engine::NotificationId& shown) {
    engine::Notifier& notifier = engine::Runtime::Current().Notifications();
    // Each kind keeps one notice on screen: a new reminder takes the place of yesterday's.
    if (shown != 0) {
        notifier.Close(shown);
        shown = 0;
    }
    const engine::Result<engine::NotificationId> result = notifier.Show(BuildNotice());
    if (result.Ok()) {
        shown = result.Value();
        return;
    }
    if (!reportedNoServer_) {
        reportedNoServer_ = true;
        engine::Runtime::Current().GetLog().Info("RewardNotifications: no desktop notice (" +
                                                 result.Error() + "); the game goes on");
    }
}

engine::Notification RewardNotifications::BuildNotice() {
    const engine::Localization& texts = engine::Runtime::Current().Texts();
    engine::Notification notice;
    notice.title = "\U0001F381 " + texts.Text(TitleTerm);
    notice.text = texts.Text(TextTerm) + " \U0001F4B0";
    notice.icon = Icon;
    // The reward's channel is of high importance: a notice that pops up and makes its sound, which
    // is a desktop's normal urgency (critical ones never expire and are meant for emergencies).
    notice.urgency = engine::NotificationUrgency::Normal;
    return notice;
}

RewardNotifications::WallTime RewardNotifications::FirstReminder(WallTime now, int days,
                                                                 int hours) {
    std::tm midnight = LocalTime(now);
    midnight.tm_mday += days;
    midnight.tm_hour = hours;
    midnight.tm_min = 0;
    midnight.tm_sec = 0;
    WallTime at = FromLocal(midnight);
    while (at <= now) {
        at = NextDay(at);
    }
    return at;
}

RewardNotifications::WallTime RewardNotifications::NextDay(WallTime at) {
    std::tm local = LocalTime(at);
    local.tm_mday += 1;
    return FromLocal(local);
}

}  // namespace Systems::Reward
