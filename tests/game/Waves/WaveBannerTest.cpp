/*
 * Plays real waves with the wave banners switched on and checks how the banners and the wave
 * manager drive each other. A BannerGame starts from a saved wave, with enemies slow enough to
 * keep the wave going or fast enough to lose it, and is stepped until a banner opens or closes.
 * Counters on the manager's start and end events then show which moment moved the wave on: opening
 * for the start and completed banners, closing for the failed view.
 */
#include <gtest/gtest.h>

#include <string>

#include "WaveGame.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "game/Systems/WaveManager.h"
#include "game/UI/ShadowText.h"
#include "game/UI/Views/ViewManager.h"
#include "game/UI/Views/ViewScript.h"

namespace {

// The shipped game with its banners on, at a saved wave and best wave; cycle length 5.
class BannerGame : public WaveGame {
public:
    // The tests pass a speed of 0.01 when the wave must not be lost and 30 when it should fail
    // without further help. The counters are subscribed after the base class has set up the game,
    // so they count only events raised from then on.
    BannerGame(int wave, int maxReachedWave, float enemySpeed)
        : WaveGame(Tuned(enemySpeed), {.ints = {{WaveManager::WaveKey, wave},
                                                {WaveManager::MaxReachedWaveKey, maxReachedWave}},
                                       .texts = {}}) {
        started_ = WaveManager::OnWaveStarted.Subscribe([this] { ++waveStarted; });
        ended_ = WaveManager::OnWaveEnded.Subscribe([this] { ++waveEnded; });
    }

    ViewScript& View(ViewType type) { return *ViewManager::Instance()->GetView(type); }
    // The result of Find is dereferenced directly, so the name must be that of an existing part of
    // the view.
    engine::SceneObject& Part(ViewType type, const char* name) {
        return *View(type).Object().Find(name);
    }
    float BannerWait(ViewType type) const {
        const TimerSettings& timing = Content().timing;
        // Any type other than WaveStart and WaveCompleted gets the failed view's wait, so pass
        // only the three banner types.
        return type == ViewType::WaveStart       ? timing.waveStartWait
               : type == ViewType::WaveCompleted ? timing.waveCompletedWait
                                                 : timing.waveFailedWait;
    }

    int waveStarted = 0;
    int waveEnded = 0;

private:
    // Static because it runs while the base class is being constructed, before any member of this
    // class exists.
    static GameContent Tuned(float enemySpeed) {
        GameContent content = LoadContent();
        content.waveManager.showWaveScreens = true;
        content.balance.cycleLength = 5;
        SetSpeeds(content, enemySpeed);
        return content;
    }

    // Declared below the counters and therefore destroyed before them, so no handler can touch a
    // counter that is gone.
    engine::ScopedConnection started_;
    engine::ScopedConnection ended_;
};

}  // namespace

// The wave starts as its banner opens; the banner names the wave and closes itself after its
// wait, counted from the end of its open animation.
TEST(WaveBannerTest, TheStartBannerNamesTheWaveStartsItAndClosesAfterItsWait) {
    BannerGame game(1, 1, 0.01f);
    ViewScript& banner = game.View(ViewType::WaveStart);
    ASSERT_TRUE(game.StepUntil([&] { return banner.IsOpen(); }));
    EXPECT_EQ(game.waveStarted, 1) << "its opening starts the wave";
    const std::string title =
        game.Part(ViewType::WaveStart, "Title").GetComponent<ShadowText>()->TextFace().text;
    EXPECT_EQ(title, game.Runtime().Texts().Text("WAVE") + " 1");

    // Taken on the first step that finds the banner open and on unscaled time. The banner stays
    // for its open clip plus its wait, so the measured time must exceed the wait alone; the extra
    // second above it leaves room for the clip and for whole frames.
    const double openedAt = game.Runtime().GetTime().UnscaledTime();
    ASSERT_TRUE(game.StepUntil([&] { return !banner.IsOpen(); }));
    const double stayed = game.Runtime().GetTime().UnscaledTime() - openedAt;
    EXPECT_GT(stayed, game.BannerWait(ViewType::WaveStart)) << "the wait comes after the clip";
    EXPECT_LT(stayed, game.BannerWait(ViewType::WaveStart) + 1.0);
    EXPECT_EQ(game.waveStarted, 1);
}

// A boss wave is announced on the danger ribbon under the skull, with the same title; the waves
// around it keep the plain ribbon.
TEST(WaveBannerTest, TheStartBannerOfABossWaveAloneWearsTheDangerLook) {
    struct Case {
        int wave;
        bool boss;
    };
    // With a cycle length of 5, wave 5 is the boss wave and 4 and 6 are its plain neighbours. Each
    // case builds a new game, so nothing carries over from one banner to the next.
    for (const Case& c : {Case{4, false}, Case{5, true}, Case{6, false}}) {
        SCOPED_TRACE("wave " + std::to_string(c.wave));
        BannerGame game(c.wave, c.wave, 0.01f);
        ASSERT_EQ(game.Waves().IsBossWave(c.wave), c.boss);
        ViewScript& banner = game.View(ViewType::WaveStart);
        ASSERT_TRUE(game.StepUntil([&] { return banner.IsOpen(); }));
        EXPECT_EQ(game.Part(ViewType::WaveStart, "Boss Ribbon").ActiveSelf(), c.boss);
        EXPECT_EQ(game.Part(ViewType::WaveStart, "Boss Skull").ActiveSelf(), c.boss);
        EXPECT_EQ(game.Part(ViewType::WaveStart, "Wave Ribbon").ActiveSelf(), !c.boss);
        // The two looks have separate title objects, so the text is read from the one that belongs
        // to the look shown.
        const char* shown = c.boss ? "Boss Title" : "Title";
        EXPECT_EQ(game.Part(ViewType::WaveStart, shown).GetComponent<ShadowText>()->TextFace().text,
                  game.Runtime().Texts().Text("WAVE") + " " + std::to_string(c.wave));
    }
}

TEST(WaveBannerTest, TheCompletedBannerEndsTheWaveAsItOpens) {
    BannerGame game(2, 2, 0.01f);
    WaveManager& waves = game.Waves();
    ViewScript& banner = game.View(ViewType::WaveCompleted);
    // Waits for four enemies before killing them; at the crawling speed they stay on the field
    // until then.
    ASSERT_TRUE(game.StepUntil([&] { return waves.CurrentEnemyCount() == 4; }));
    game.KillAll();
    ASSERT_TRUE(game.StepUntil([&] { return banner.IsOpen(); }));
    // The manager has already moved on to the next wave by the time the banner is seen open, so
    // code reading Wave() at that point gets 3 and not the completed 2.
    EXPECT_EQ(waves.Wave(), 3);
    EXPECT_EQ(game.waveEnded, 1);
    EXPECT_TRUE(game.StepUntil([&] { return !banner.IsOpen(); }));
}

// A failed boss wave: the view shows the skull for the failed wave and the number to return
// to, holds the game paused, counts its wait in real time, and only its close ends the wave.
TEST(WaveBannerTest, TheFailedViewShowsTheFallBackPausesAndEndsTheWaveWhenItCloses) {
    BannerGame game(5, 5, 30.0f);
    WaveManager& waves = game.Waves();
    ViewScript& view = game.View(ViewType::WaveFailed);
    ASSERT_TRUE(game.StepUntil([&] { return view.IsOpen(); }));
    // Read while the view is open: the fall back has already been applied, although the wave has
    // not ended yet. If the decrement for a lost boss wave were 2, for example, this would be 3.
    const int to = waves.Wave();
    EXPECT_EQ(to, 5 - game.Content().balance.GetLoseDecrement(5, true));
    EXPECT_EQ(game.Runtime().GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(game.Part(ViewType::WaveFailed, "Level From Skull").ActiveSelf());
    EXPECT_FALSE(game.Part(ViewType::WaveFailed, "Level From Text").ActiveSelf());
    EXPECT_EQ(game.Part(ViewType::WaveFailed, "Level To Text").GetComponent<engine::Text>()->text,
              std::to_string(to));
    EXPECT_EQ(game.waveEnded, 0) << "the failed wave waits for the view";

    // Time is stopped, so this loop ends only because the view counts its wait in real time; a
    // wait on game time would never run out.
    ASSERT_TRUE(game.StepUntil([&] { return !view.IsOpen(); }));
    EXPECT_EQ(game.waveEnded, 1);
    EXPECT_EQ(waves.CurrentEnemyCount(), 0);
    game.Step();
    EXPECT_EQ(game.Runtime().GetTime().TimeScale(), 1.0f);
}

TEST(WaveBannerTest, AFailedRegularWaveShowsBothNumbers) {
    BannerGame game(7, 7, 30.0f);
    ViewScript& view = game.View(ViewType::WaveFailed);
    ASSERT_TRUE(game.StepUntil([&] { return view.IsOpen(); }));
    EXPECT_FALSE(game.Part(ViewType::WaveFailed, "Level From Skull").ActiveSelf());
    engine::SceneObject& from = game.Part(ViewType::WaveFailed, "Level From Text");
    EXPECT_TRUE(from.ActiveSelf());
    // The number comes from the wave that was lost, while the one to return to is compared with
    // the wave the manager holds now.
    EXPECT_EQ(from.GetComponent<engine::Text>()->text, "7");
    EXPECT_EQ(game.Part(ViewType::WaveFailed, "Level To Text").GetComponent<engine::Text>()->text,
              std::to_string(game.Waves().Wave()));
}

// The back key closes the failed view before its wait, with the same effect; the stopped wait
// never closes it a second time.
TEST(WaveBannerTest, TheBackKeyClosesTheFailedViewOnceAndTheWaveGoesOn) {
    BannerGame game(7, 7, 30.0f);
    ViewScript& view = game.View(ViewType::WaveFailed);
    int submitted = 0;
    engine::ScopedConnection counting = view.OnSubmitted.Subscribe([&] { ++submitted; });
    ASSERT_TRUE(game.StepUntil([&] { return view.IsOpen(); }));
    // The view must still be open after these steps, which proves that the close below comes
    // before the wait has run out.
    game.Step(30);
    ASSERT_TRUE(view.IsOpen());

    EXPECT_TRUE(ViewManager::Instance()->TryCloseView());
    EXPECT_EQ(submitted, 1);
    EXPECT_EQ(game.waveEnded, 1);
    const int started = game.waveStarted;
    // Steps through the whole wait at 60 steps a second plus 60 more, so a wait of 3 seconds would
    // give 240 steps. That is long enough for a leftover wait to fire and for the next wave to
    // start.
    game.Step(static_cast<int>(game.BannerWait(ViewType::WaveFailed) * 60.0f) + 60);
    EXPECT_EQ(submitted, 1);
    EXPECT_EQ(game.waveEnded, 1) << "no second end from a stale wait";
    EXPECT_EQ(game.waveStarted, started + 1) << "the next wave started";
}
