/*
 * Exercises the reward button of the HUD, from its clock and its multiplier to the cooldown and
 * the notices shown while the game is out of focus. The plain calculations are called directly;
 * everything else goes through RewardGame, which builds the controller on a running engine with a
 * pinned wall clock. A test sets wave, price, settings or saved preferences first, then calls
 * Build() and lets frames run, because helpers such as Tap() and Label() reach through the
 * controller that Build() stores. Time moves in two separate ways: RunSeconds() and Frames() drive
 * delays and animations, while cooldown ends and reminders follow the wall clock, which a test
 * moves by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

#include "engine/input/EventSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Systems/Reward/RewardBuilder.h"
#include "game/Systems/Reward/RewardButton.h"
#include "game/Systems/Reward/RewardClock.h"
#include "game/Systems/Reward/RewardController.h"
#include "game/Systems/Reward/RewardNotifications.h"
#include "game/Systems/Reward/RewardSettings.h"
#include "game/UI/Buttons/ButtonSettings.h"
#include "game/UI/Buttons/PressableButton.h"
#include "tests/game/MoneyFixture.h"
#include "tests/support/RecordingNotifier.h"
#include "tests/support/ScopedEnvironment.h"

using Systems::Reward::RewardClock;
using Systems::Reward::RewardController;
using Systems::Reward::RewardNotifications;
using Systems::Reward::RewardSettings;
using Systems::Reward::WallTime;

namespace {

const std::filesystem::path kContent = TIERFALL_CONTENT_DIR;

// Local wall-clock time of a calendar date, as the player's clock shows it.
WallTime Local(int year, int month, int day, int hour, int minute, int second) {
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as year 124 and
    // month 2.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether summer time applies on that date. The 0 left
    // by the initializer would claim standard time and shift summer dates by an hour.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// The times compared are whole seconds, so a written end reads back exactly equal. An empty parse
// result never equals a time, so a failed parse fails these expectations too.
TEST(RewardClockTest, TheCooldownEndIsWrittenAndReadAsMonthDayYearAndTime) {
    const WallTime when = Local(2024, 3, 15, 14, 5, 9);
    EXPECT_EQ(RewardClock::FormatTimerEnd(when), "03/15/2024 14:05:09");
    EXPECT_EQ(RewardClock::ParseTimerEnd("03/15/2024 14:05:09"), when);
    EXPECT_EQ(RewardClock::ParseTimerEnd("12/31/2025 23:59:59"), Local(2025, 12, 31, 23, 59, 59));
}

TEST(RewardClockTest, RefusesTextsThatAreNotADateAndTime) {
    // Each text breaks the format in its own way: month 15, February 30, hour 24, missing seconds,
    // a trailing space, a one-digit month, the year first. Dates like 02/30/2024 need an explicit
    // check, since mktime would quietly roll that one over to March 1.
    for (const char* text : {"", "garbage", "15/03/2024 14:05:09", "02/30/2024 10:00:00",
                             "03/15/2024 24:00:00", "03/15/2024 14:05", "03/15/2024 14:05:09 ",
                             "3/15/2024 14:05:09", "2024-03-15 14:05:09"}) {
        EXPECT_FALSE(RewardClock::ParseTimerEnd(text).has_value()) << '"' << text << '"';
    }
}

TEST(RewardClockTest, TheTimeLabelShowsHoursOnlyWhenThereAreAny) {
    struct Case {
        long long seconds;
        const char* label;
    };
    // 3909 seconds are 3600 + 300 + 9, hence 1:05:09. Negative time shows as zero, and whole days
    // are dropped: 86461 leaves 61 seconds, hence 01:01.
    const Case cases[] = {
        {3909, "1:05:09"}, {45, "00:45"},     {0, "00:00"},          {-5, "00:00"},
        {3599, "59:59"},   {3600, "1:00:00"}, {86400 + 61, "01:01"},
    };
    for (const Case& c : cases) {
        // Room for the longest label used here, the seven characters of 1:05:09, plus the
        // terminating zero, which the returned length does not count.
        char buffer[8];
        const int length = RewardClock::FormatTimer(std::chrono::seconds(c.seconds), buffer);
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(length)), c.label) << c.seconds;
        EXPECT_EQ(buffer[length], '\0');
    }
}

// The growth is linear between the two waves: wave 8 is (8 - 3) / (13 - 3) = 0.5 of the way, and 1
// + 0.5 * (3 - 1) = 2. Waves outside the range take the value of the nearer end.
TEST(RewardSettingsTest, TheMultiplierGrowsFromShowAtWaveToTargetWaveAndHolds) {
    RewardSettings s;
    s.showAtWave = 3;
    s.targetWave = 13;
    s.multiplierFrom = 1.0f;
    s.multiplierTo = 3.0f;
    EXPECT_FLOAT_EQ(s.GetMultiplier(8), 2.0f);
    EXPECT_FLOAT_EQ(s.GetMultiplier(20), 3.0f);
    EXPECT_FLOAT_EQ(s.GetMultiplier(2), 1.0f);
    EXPECT_FLOAT_EQ(s.GetMultiplier(3), 1.0f);
}

// A money game with the reward built as the HUD builds it: a tower price of 100, the wave and the
// highest wave reached set by the test, the wall clock pinned at 2026-01-01 12:00:00.
struct RewardGame : MoneyFixture {
    engine::Event<> waveStarted;
    int wave = 3;
    int maxReached = 3;
    double towerPrice = 100.0;
    // Tests that need other settings change them here before Build(), which hands them to the
    // builder.
    RewardSettings reward = Settings();
    UI::Buttons::ButtonSettings buttons;
    RewardController* controller = nullptr;

    static RewardSettings Settings() {
        RewardSettings s;
        s.showAtWave = 3;
        s.showDelay = 0.5f;
        s.targetWave = 13;
        s.multiplierFrom = 1.0f;
        s.multiplierTo = 3.0f;
        s.firstCooldown = 5;
        s.nextCooldown = 30;
        return s;
    }

    // Pinned before anything is built, so a saved cooldown is judged against this time from the
    // start. Running frames does not move it: a five-minute cooldown still reads 05:00 after
    // seconds of play.
    RewardGame() { runtime.GetTime().SetWallClock(Local(2026, 1, 1, 12, 0, 0)); }

    RewardController& Build() {
        StartAndLoad();
        engine::SceneObject& hud = runtime.CreateObject("HUD");
        hud.AddComponent<engine::RectTransform>().SetSize({1080.0f, 1920.0f});
        RewardController::Feed feed;
        feed.waveStarted = &waveStarted;
        // The callbacks read the fields at the moment of the call, so a test may change them after
        // Build(). They capture this, so the RewardGame must stay in place while the controller
        // can call them.
        feed.towerPrice = [this] { return towerPrice; };
        feed.currentWave = [this] { return wave; };
        feed.maxReachedWave = [this] { return maxReached; };
        feed.addValueFromReward = [this](double amount, engine::Vector2 point) {
            manager->AddValueFromReward(amount, point);
        };
        controller =
            &Systems::Reward::RewardBuilder(reward, buttons, sprites).Build(hud, std::move(feed));
        controller->Initialize();
        return *controller;
    }
    // Valid only after Build(), as controller is null until then. The same holds for Label(),
    // CounterShown() and Schedule().
    UI::Buttons::PressableButton& Button() const {
        return *controller->Object().GetComponent<UI::Buttons::PressableButton>();
    }
    // A finger down and up on the button, and the frames it takes to count as a click and for
    // the button's hold to pass.
    void Tap() {
        const engine::PointerEventData data{};
        Button().OnPointerDown(data);
        Button().OnPointerUp(data);
        Button().OnPointerClick(data);
        RunSeconds(1.0f);
    }
    // Moves the clock relative to where it stands, then runs frames so that the controller can act
    // on the new time before the test looks.
    void Minutes(int minutes) {
        runtime.GetTime().AdvanceWallClock(std::chrono::minutes(minutes));
        RunSeconds(0.5f);
    }
    std::string Label() const {
        return controller->Object().Find("Counter")->GetComponent<engine::Text>()->text;
    }
    bool CounterShown() const { return controller->Object().Find("Counter")->ActiveSelf(); }

    // A notification server that records, and the reward's two terms in English.
    RecordingNotifier& UseNotifier() {
        auto owned = std::make_unique<RecordingNotifier>();
        // The reference is taken before the move, which leaves owned empty. The runtime owns the
        // notifier from then on, so the reference is good only while the runtime keeps it.
        RecordingNotifier& notifier = *owned;
        runtime.SetNotifier(std::move(owned));
        std::string error;
        EXPECT_TRUE(runtime.Texts().LoadText(
            "Term,English\nREWARD TITLE,Free reward!\nREWARD TEXT,Your coins are ready.\n", "terms",
            error))
            << error;
        return notifier;
    }
    // The schedule sits on a sibling of the button, not on the button itself, so the search goes
    // up to the parent and down again by name.
    RewardNotifications& Schedule() const {
        return *controller->Object()
                    .Parent()
                    ->Find(Systems::Reward::RewardBuilder::NotificationsName)
                    ->GetComponent<RewardNotifications>();
    }
    void Focus(bool focused) {
        // The change of focus is only queued here; the frame that follows delivers it.
        runtime.Input().QueueFocus(focused);
        Frames(1);
    }
    // Sets an absolute time, where Minutes() adds to the current one. Times in between are
    // skipped, so a test that jumps over a due moment checks how late it is noticed.
    void At(WallTime when) {
        runtime.GetTime().SetWallClock(when);
        Frames(2);
    }
    // Ready, collected once: a cooldown to 12:05:00.
    void CollectAtNoon() {
        Build();
        RunSeconds(1.0f);
        // ASSERT_TRUE works only in a function returning void, and a failure leaves this method
        // alone, not the test that called it.
        ASSERT_TRUE(controller->IsReady());
        Tap();
        ASSERT_TRUE(controller->InProgress());
    }
};

TEST(RewardControllerTest, ShowsAtItsWaveAndBecomesUsableAfterTheShowDelay) {
    RewardGame game;
    // One below showAtWave, so the button starts hidden.
    game.maxReached = 2;
    RewardController& reward = game.Build();
    game.Frames(2);
    EXPECT_FALSE(reward.Object().ActiveSelf());
    game.maxReached = 3;
    // The button appears within this call, with no frame run in between; the scale is therefore
    // still at the start of the pop.
    game.waveStarted.Raise();
    EXPECT_TRUE(reward.Object().ActiveSelf());
    EXPECT_EQ(reward.GetTransform().LocalScale().x, 0.0f) << "the highlight pop brings it in";
    EXPECT_FALSE(reward.IsReady());
    // Short of the 0.5 second showDelay. The further second takes it past both the delay and the
    // pop.
    game.RunSeconds(0.4f);
    EXPECT_FALSE(reward.IsReady());
    game.RunSeconds(1.0f);
    EXPECT_TRUE(reward.IsReady());
    EXPECT_NEAR(reward.GetTransform().LocalScale().x, 1.0f, 1e-3f);
}

TEST(RewardControllerTest, CollectingPaysThePriceTimesTheWavesMultiplierAndStartsTheCooldowns) {
    RewardGame game;
    game.wave = 8;  // multiplier 2
    RewardController& reward = game.Build();
    game.RunSeconds(1.0f);
    ASSERT_TRUE(reward.IsReady());
    game.Tap();
    game.RunSeconds(2.0f);
    // The price of 100 times 2 gives 200, on top of the 30 held before.
    EXPECT_EQ(game.manager->Value(), 30.0 + 200.0);
    EXPECT_EQ(reward.RewardsCollected(), 1);
    engine::PreferenceStore& prefs = game.runtime.Prefs();
    EXPECT_EQ(prefs.GetInt(RewardController::ProgressKey), 1);
    EXPECT_EQ(prefs.GetInt(RewardController::FirstRewardKey), 1);
    // The first cooldown: 5 minutes from the pinned 12:00:00.
    EXPECT_EQ(prefs.GetString(RewardController::TimerKey), "01/01/2026 12:05:00");
    EXPECT_TRUE(game.CounterShown());
    EXPECT_EQ(game.Label(), "05:00");

    // A tap during the cooldown pays nothing.
    game.Tap();
    EXPECT_EQ(reward.RewardsCollected(), 1);
    game.Minutes(3);
    EXPECT_EQ(game.Label(), "02:00");
    // The clock now stands at exactly 12:05:00, so the end itself already counts as over.
    game.Minutes(2);
    EXPECT_TRUE(reward.IsReady());
    EXPECT_FALSE(game.CounterShown());
    EXPECT_EQ(prefs.GetInt(RewardController::ProgressKey), 0);

    // Every later cooldown is the longer one.
    game.Tap();
    EXPECT_EQ(reward.RewardsCollected(), 2);
    EXPECT_EQ(prefs.GetString(RewardController::TimerKey), "01/01/2026 12:35:00");
    EXPECT_EQ(game.Label(), "30:00");
}

TEST(RewardControllerTest, TheAmountIsRoundedToAMultipleOfFive) {
    RewardGame game;
    // With both ends equal the wave no longer matters: 100 * 1.37 is 137, which becomes 135.
    game.reward.multiplierFrom = game.reward.multiplierTo = 1.37f;
    RewardController& reward = game.Build();
    EXPECT_EQ(reward.RewardAmount(), 135.0);
}

TEST(RewardControllerTest, ASavedCooldownResumesOrEndsAsTheClockSays) {
    struct Case {
        const char* name;
        const char* timerEnd;
        bool ready;
        const char* label;
        int errorLines;
    };
    const Case cases[] = {
        {"ten minutes to go", "01/01/2026 12:10:00", false, "10:00", 0},
        {"ended while the game was closed", "01/01/2026 11:00:00", true, "", 0},
        {"an unreadable end gives the reward back", "not a date", true, "", 1},
    };
    for (const Case& c : cases) {
        RewardGame game;
        // These two preferences are what a collected reward leaves behind. They are written before
        // Build() so that the controller finds them when it starts.
        game.runtime.Prefs().SetInt(RewardController::ProgressKey, 1);
        game.runtime.Prefs().SetString(RewardController::TimerKey, c.timerEnd);
        RewardController& reward = game.Build();
        // Just past the 0.5 second showDelay, so a reward without a cooldown has had time to
        // become ready.
        game.RunSeconds(0.55f);
        EXPECT_EQ(reward.IsReady(), c.ready) << c.name;
        if (!c.ready) {
            EXPECT_EQ(game.Label(), c.label) << c.name;
        }
        int errors = 0;
        // Only error lines that name the timer's key count, so other log output cannot change the
        // result.
        for (const auto& line : game.runtime.GetLog().Lines()) {
            errors += line.level == engine::Log::Level::Error &&
                              line.text.find("RewardTimerEnd") != std::string::npos
                          ? 1
                          : 0;
        }
        EXPECT_EQ(errors, c.errorLines) << c.name;
    }
}

// The remaining time is the saved end minus the wall clock, not a countdown of its own: at 11:00
// an end of 12:10 is 70 minutes away, shown as 1:10:00.
TEST(RewardControllerTest, MovingTheClockMovesTheEnd) {
    RewardGame game;
    game.runtime.Prefs().SetInt(RewardController::ProgressKey, 1);
    game.runtime.Prefs().SetString(RewardController::TimerKey, "01/01/2026 12:10:00");
    RewardController& reward = game.Build();
    game.RunSeconds(0.6f);
    game.runtime.GetTime().SetWallClock(Local(2026, 1, 1, 11, 0, 0));
    game.RunSeconds(0.5f);
    EXPECT_EQ(game.Label(), "1:10:00");
    game.runtime.GetTime().SetWallClock(Local(2026, 1, 1, 12, 10, 0));
    game.RunSeconds(0.5f);
    EXPECT_TRUE(reward.IsReady());
}

TEST(RewardNotificationsTest,
     LeavingDuringACooldownShowsItsEndThenADailyReminderUntilFocusReturns) {
    RewardGame game;
    // One day after focus is lost, at 18:00 local time: leaving on January 1 gives January 2,
    // 18:00.
    game.reward.repeatInDays = 1;
    game.reward.repeatInHours = 18;
    RecordingNotifier& notices = game.UseNotifier();
    game.CollectAtNoon();
    game.Focus(false);
    RewardNotifications& schedule = game.Schedule();
    ASSERT_TRUE(schedule.Armed());
    EXPECT_EQ(schedule.CooldownNoticeAt(), Local(2026, 1, 1, 12, 5, 0));
    EXPECT_EQ(schedule.NextReminderAt(), Local(2026, 1, 2, 18, 0, 0));

    game.At(Local(2026, 1, 1, 12, 4, 59));
    EXPECT_TRUE(notices.shown.empty());
    game.At(Local(2026, 1, 1, 12, 5, 0));
    ASSERT_EQ(notices.shown.size(), 1u);
    // A copy, because the list of shown notices grows below and a reference into it could dangle.
    const engine::Notification notice = notices.shown[0].notice;
    // The symbols are added around the localized terms, which hold only the words.
    EXPECT_EQ(notice.title, "\U0001F381 Free reward!");
    EXPECT_EQ(notice.text, "Your coins are ready. \U0001F4B0");
    EXPECT_EQ(notice.icon, RewardNotifications::Icon);
    EXPECT_EQ(notice.urgency, engine::NotificationUrgency::Normal);

    game.At(Local(2026, 1, 2, 17, 59, 59));
    EXPECT_EQ(notices.shown.size(), 1u) << "the cooldown's notice comes once";
    game.At(Local(2026, 1, 2, 18, 0, 0));
    ASSERT_EQ(notices.shown.size(), 2u);
    EXPECT_EQ(notices.shown[1].notice.title, notice.title);
    EXPECT_TRUE(notices.closed.empty());
    // A day later the new reminder takes the place of the old one.
    game.At(Local(2026, 1, 3, 18, 0, 0));
    ASSERT_EQ(notices.shown.size(), 3u);
    EXPECT_EQ(notices.closed, std::vector<engine::NotificationId>{notices.shown[1].id});

    // Back in focus: what is on screen is closed and nothing more comes.
    game.Focus(true);
    EXPECT_FALSE(schedule.Armed());
    // Closed in this order: the first reminder when it was replaced, then, on focus, the
    // cooldown's notice and the latest reminder.
    EXPECT_EQ(notices.closed, (std::vector<engine::NotificationId>{
                                  notices.shown[1].id, notices.shown[0].id, notices.shown[2].id}));
    game.At(Local(2026, 1, 6, 19, 0, 0));
    EXPECT_EQ(notices.shown.size(), 3u);
}

TEST(RewardNotificationsTest, NothingIsArmedWithoutACooldownOrAfterFocusReturns) {
    {
        RewardGame game;
        RecordingNotifier& notices = game.UseNotifier();
        RewardController& reward = game.Build();
        game.RunSeconds(1.0f);
        ASSERT_TRUE(reward.IsReady());
        game.Focus(false);
        EXPECT_FALSE(game.Schedule().Armed()) << "no cooldown runs";
        game.At(Local(2026, 1, 3, 19, 0, 0));
        EXPECT_TRUE(notices.shown.empty());
    }
    {
        RewardGame game;
        RecordingNotifier& notices = game.UseNotifier();
        game.CollectAtNoon();
        game.Focus(false);
        // Three minutes before the cooldown ends, so its notice is still pending when focus
        // returns.
        game.At(Local(2026, 1, 1, 12, 2, 0));
        game.Focus(true);
        EXPECT_FALSE(game.Schedule().Armed());
        game.At(Local(2026, 1, 3, 19, 0, 0));
        EXPECT_TRUE(notices.shown.empty()) << "focus came back before the end";
        EXPECT_TRUE(notices.closed.empty()) << "nothing was on screen";
    }
}

TEST(RewardNotificationsTest, WithoutAServerOneLineIsLoggedAndTheGameGoesOn) {
    RewardGame game;  // the runtime's own notifier: none, as in a headless run
    game.CollectAtNoon();
    game.Focus(false);
    game.At(Local(2026, 1, 1, 12, 5, 0));
    game.At(Local(2026, 1, 2, 18, 0, 0));
    game.At(Local(2026, 1, 3, 18, 0, 0));
    // Counts lines of any level, so neither a repeated warning nor a quieter message per notice
    // would pass.
    int lines = 0;
    for (const auto& line : game.runtime.GetLog().Lines()) {
        lines += line.text.find("RewardNotifications") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
    game.Focus(true);
    game.RunSeconds(0.5f);
    // The clock is days past the 12:05:00 end, so the cooldown is over although no notice could be
    // shown.
    EXPECT_TRUE(game.controller->IsReady());
    EXPECT_TRUE(game.Schedule().IsActive());
}

TEST(RewardNotificationsTest, TheReminderFallsOnTheDesignersHourOfLocalTime) {
    struct Case {
        const char* name;
        WallTime now;
        int days;
        int hours;
        WallTime first;
    };
    // The first reminder must lie strictly after now. With 0 days an hour that has passed, or is
    // striking this second, moves to the next day.
    const Case cases[] = {
        {"tomorrow at 18:00", Local(2026, 1, 1, 12, 0, 0), 1, 18, Local(2026, 1, 2, 18, 0, 0)},
        {"today, still ahead", Local(2026, 1, 1, 12, 0, 0), 0, 18, Local(2026, 1, 1, 18, 0, 0)},
        {"today, gone by: tomorrow", Local(2026, 1, 1, 20, 0, 0), 0, 18,
         Local(2026, 1, 2, 18, 0, 0)},
        {"today, this very second: tomorrow", Local(2026, 1, 1, 18, 0, 0), 0, 18,
         Local(2026, 1, 2, 18, 0, 0)},
        {"midnight in two days, across the year", Local(2025, 12, 31, 9, 0, 0), 2, 0,
         Local(2026, 1, 2, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RewardNotifications::FirstReminder(c.now, c.days, c.hours), c.first) << c.name;
    }
}

TEST(RewardNotificationsTest, ADailyReminderKeepsItsHourAcrossAChangeOfSummerTime) {
    {
        // The zone is set in an inner block so that its scope has ended before the last tzset(),
        // which makes the C library read TZ again.
        ScopedEnvironment zone("TZ", "Europe/Berlin");
        tzset();
        // Clocks go forward on 2026-03-29 and back on 2026-10-25.
        const WallTime spring = RewardNotifications::NextDay(Local(2026, 3, 28, 18, 0, 0));
        const WallTime autumn = RewardNotifications::NextDay(Local(2026, 10, 24, 18, 0, 0));
        EXPECT_EQ(spring, Local(2026, 3, 29, 18, 0, 0));
        // The step is one calendar day, not 24 hours: a fixed 24 hours would land at 19:00 in
        // spring and at 17:00 in autumn.
        EXPECT_EQ(spring - Local(2026, 3, 28, 18, 0, 0), std::chrono::hours(23));
        EXPECT_EQ(autumn - Local(2026, 10, 24, 18, 0, 0), std::chrono::hours(25));
    }
    tzset();
}

}  // namespace
