/*
 * Checks what an early start pays and how the wave starter moves through its phases: waiting after
 * a wave end, opening, counting, and closing on a tap or a full bar. The reward is tested alone
 * from tables of numbers; the starter is tested inside a money game whose fixture owns the wave
 * events and settings. A test changes the fixture's settings first, then calls Build, raises a
 * wave end and runs frames, and reads the phase, the bar, the sounds, the coins and the balance.
 * The amount paid depends on the part of the countdown still left, which is one minus the bar's
 * fill.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/SoundData.h"
#include "game/Audio/SoundPlayer.h"
#include "game/UI/Starter/EarlyStartReward.h"
#include "game/UI/Starter/WaveStarter.h"
#include "game/UI/Starter/WaveStarterBuilder.h"
#include "game/UI/Starter/WaveStarterSettings.h"
#include "tests/game/MoneyFixture.h"

using UI::Starter::EarlyStartReward;
using UI::Starter::WaveStarter;
using UI::Starter::WaveStarterSettings;
using Phase = WaveStarter::Phase;

namespace {

const std::filesystem::path kContent = TIERFALL_CONTENT_DIR;

// The designers' bands of the examples: nothing below 20 % left, the high end from 80 % left,
// one to five coins, one to four enemy values.
WaveStarterSettings Bands() {
    WaveStarterSettings s;
    s.range = {0.2f, 0.8f};
    s.coinCount = {1.0f, 5.0f};
    s.multiplier = {1.0f, 4.0f};
    return s;
}

// One tap and its expected pay. The remaining part runs from 1 for an untouched countdown to 0 for
// a full bar, and t is the tap's place between the range's ends, held within 0 and 1.
struct RewardCase {
    const char* name;
    float remaining;
    engine::Vector2 multiplier;
    engine::Vector2 range;
    bool paid;
    float t;
    double amount;
    int coins;
};

TEST(EarlyStartRewardTest, PaysByThePartOfTheCountdownLeft) {
    const double enemyValue = 5.0;
    // Halfway, t = (0.5 - 0.2) / (0.8 - 0.2) = 0.5. The multiplier is then 1 + 0.5 * 3 = 2.5 and
    // the amount 2.5 * 5 = 12.5, which rounds to 12; the coins are 1 + 0.5 * 4 = 3. Cases with
    // equal multiplier ends fix the amount whatever t is, so they test the rounding alone.
    const RewardCase cases[] = {
        {"below the band pays nothing", 0.1f, {1, 4}, {0.2f, 0.8f}, false, 0.0f, 0.0, 0},
        {"the band's low end pays its low end", 0.2f, {1, 4}, {0.2f, 0.8f}, true, 0.0f, 5.0, 1},
        {"halfway: 12.5 rounds to the even 12", 0.5f, {1, 4}, {0.2f, 0.8f}, true, 0.5f, 12.0, 3},
        {"above the band pays the high end", 0.9f, {1, 4}, {0.2f, 0.8f}, true, 1.0f, 20.0, 5},
        {"13.5 rounds to the even 14", 0.5f, {2.7f, 2.7f}, {0.2f, 0.8f}, true, 0.5f, 14.0, 3},
        {"17.5 rounds to the even 18", 0.5f, {3.5f, 3.5f}, {0.2f, 0.8f}, true, 0.5f, 18.0, 3},
        // Equal bounds: the inverse interpolation alone would give 0 (the low end), but a tap
        // that reaches the band has range.y left, where the high end is paid.
        {"a band of no width pays its high end", 0.6f, {1, 4}, {0.5f, 0.5f}, true, 1.0f, 20.0, 5},
        {"a band of no width, tapped at its edge", 0.5f, {1, 4}, {0.5f, 0.5f}, true, 1.0f, 20.0, 5},
        {"a band of no width, missed", 0.4f, {1, 4}, {0.5f, 0.5f}, false, 0.0f, 0.0, 0},
    };
    for (const RewardCase& c : cases) {
        WaveStarterSettings settings = Bands();
        settings.multiplier = c.multiplier;
        settings.range = c.range;
        const EarlyStartReward reward = EarlyStartReward::For(c.remaining, enemyValue, settings);
        EXPECT_EQ(reward.paid, c.paid) << c.name;
        // The division by the band's width leaves float error in t, so it gets a tolerance; the
        // amount is already a whole number and is compared exactly.
        EXPECT_FLOAT_EQ(reward.t, c.t) << c.name;
        EXPECT_EQ(reward.amount, c.amount) << c.name;
        EXPECT_EQ(reward.coins, c.coins) << c.name;
    }
}

TEST(EarlyStartRewardTest, DescribesTheComputationForTheDesigners) {
    const EarlyStartReward reward = EarlyStartReward::For(0.5f, 5.0, Bands());
    // The text is compared as a whole, so the percentage's two decimals and the two blanks before
    // Count are part of what is expected.
    EXPECT_EQ(reward.Describe(0.5f), "Multiplier: 50.00% = Progress: 0.5, Amount: 12,  Count: 3");
}

// A money game with sounds and a starter built as the HUD builds it, fed by the test's own wave
// events: wave 7, an ordinary enemy worth 5, an open delay of half a second and a countdown of
// four seconds.
struct StarterGame : MoneyFixture {
    // Build hands the starter pointers to these two events, so a test ends a wave or presses a
    // developer control simply by raising one.
    engine::Event<> waveEnded;
    engine::Event<> buttonPressed;
    int wave = 7;
    // Makes only the current wave a boss wave: the feed answers false for any other number it is
    // asked about.
    bool boss = false;
    SoundData showSound;
    SoundData confirmSound;
    WaveStarterSettings starterSettings = Bands();
    TimerSettings timing;
    WaveStarter* starter = nullptr;
    int opened = 0;
    int finished = 0;
    engine::ScopedConnection openedConnection;
    engine::ScopedConnection finishedConnection;

    StarterGame() {
        engine::AudioSystem& audio = runtime.Audio();
        audio.Mixer().AddGroup("Sound", "SoundVolume");
        // Each clip holds kSampleRate samples of a constant level, long enough to be still
        // sounding when a test counts its players some frames after the start.
        for (const char* name : {"Show", "Confirm"}) {
            audio.Clips().Add(std::make_shared<const engine::AudioClip>(
                name, std::vector<float>(engine::AudioClip::kSampleRate, 0.1f)));
        }
        showSound.audioClips = {"Show"};
        confirmSound.audioClips = {"Confirm"};
        // The settings point at sounds inside this object, and the handlers below capture its
        // address, so a fixture must stay where it was constructed and not be copied.
        starterSettings.showSound = &showSound;
        starterSettings.confirmSound = &confirmSound;
        auto controller =
            engine::AnimatorController::Load(kContent / "animations" / "Starter.json");
        EXPECT_TRUE(controller.Ok()) << controller.Error();
        starterSettings.animations =
            std::make_shared<const engine::AnimatorController>(std::move(controller.Value()));
        timing.delayBeforeStarter = 0.5f;
        timing.timeBeforeNextWave = 4.0f;
        openedConnection = WaveStarter::OnOpened.Subscribe([this] { ++opened; });
        finishedConnection = WaveStarter::OnFinished.Subscribe([this] { ++finished; });
    }

    // Builds the audio and money managers and the starter, which then listens to wave ends
    // unless told otherwise.
    WaveStarter& Build(bool listen = true) {
        // The audio manager has to exist before a test calls Sounding, which reaches it through
        // its instance; its sounds go to the mixer group added in the constructor.
        runtime.CreateObject("AudioManager")
            .AddComponent<AudioManager>(AudioSettings{8, "Sound", {}})
            .Initialize();
        StartAndLoad();
        engine::SceneObject& hud = runtime.CreateObject("HUD");
        hud.AddComponent<engine::RectTransform>().SetSize({1080.0f, 1920.0f});
        WaveStarter::Feed feed;
        feed.waveEnded = &waveEnded;
        feed.buttonPressed = &buttonPressed;
        // The wave and boss flag are read through the fixture at each call, not fixed at build
        // time.
        feed.currentWave = [this] { return wave; };
        feed.isBossWave = [this](int asked) { return boss && asked == wave; };
        feed.basicEnemyValue = [] { return 5.0; };
        starter = &UI::Starter::WaveStarterBuilder(starterSettings, timing, sprites)
                       .Build(hud, std::move(feed));
        if (listen) {
            starter->SetupWaveEvent();
        }
        return *starter;
    }

    // Ends a wave and runs until the starter counts.
    void OpenAndCount() {
        // The wait covers the half second of delay and the open animation, with a bound of 120
        // frames. A failed ASSERT leaves only this helper, not the calling test, and it needs a
        // function that returns nothing.
        waveEnded.Raise();
        for (int frame = 0; frame < 120 && starter->CurrentPhase() != Phase::Counting; ++frame) {
            Frames(1);
        }
        ASSERT_EQ(starter->CurrentPhase(), Phase::Counting);
    }
    // Calls the click handler directly, without a pointer or hit test, so the tap reaches the
    // starter even while it is closing or hidden.
    void Tap() { starter->OnPointerClick(engine::PointerEventData{}); }
    // Runs until the countdown has filled at least `fill` of the bar.
    void CountTo(float fill) {
        // Stops on the first frame at or past the wanted fill, so it may overshoot by one frame's
        // share; with a fill of 0 it runs no frame at all.
        for (int frame = 0; frame < 600 && starter->Progress() < fill; ++frame) {
            Frames(1);
        }
    }

    // How many sound players are sounding the clip.
    int Sounding(const std::string& clip) const {
        int count = 0;
        for (SoundPlayer* player : AudioManager::Instance()->ActiveSounds()) {
            const auto& playing = player->Source().Clip();
            count += playing != nullptr && playing->Name() == clip ? 1 : 0;
        }
        return count;
    }
    // The popup is the first child and has its own active flag: it is still off while the starter
    // waits out the delay.
    engine::SceneObject& Popup() const { return *starter->Object().Children().front(); }
    engine::Image& Bar() const {
        return *starter->Object().Find("Bar Fill")->GetComponent<engine::Image>();
    }
};

// The times add up from the wave end: at 0.4 s the half second of delay still runs, at 0.6 s the
// popup has just opened, and at 0.95 s the animation is over and the count runs. Two more seconds
// of a four second countdown fill about half the bar; the tolerance of 0.05, or 0.2 s, allows for
// the count having begun somewhat before 0.95 s.
TEST(WaveStarterTest, AWaveEndOpensItAfterTheDelayAndAFullBarStartsTheWaveWithoutPay) {
    StarterGame game;
    WaveStarter& starter = game.Build();
    game.Frames(2);
    EXPECT_FALSE(starter.Object().ActiveSelf()) << "hidden until a wave ends";

    game.waveEnded.Raise();
    game.RunSeconds(0.4f);
    EXPECT_EQ(starter.CurrentPhase(), Phase::Waiting);
    EXPECT_FALSE(game.Popup().ActiveSelf());
    EXPECT_EQ(game.opened, 0);

    game.RunSeconds(0.2f);
    EXPECT_EQ(game.opened, 1);
    EXPECT_TRUE(game.Popup().ActiveSelf());
    EXPECT_EQ(game.Sounding("Show"), 1);
    const auto* label = starter.Object().Find("Wave Number")->GetComponent<engine::Text>();
    EXPECT_EQ(label->text, "7");
    EXPECT_TRUE(label->Object().ActiveSelf());
    EXPECT_FALSE(starter.Object().Find("Skull")->ActiveSelf());
    EXPECT_EQ(game.Bar().FillAmount(), 0.0f);

    EXPECT_EQ(starter.CurrentPhase(), Phase::Opening);
    game.RunSeconds(0.35f);
    ASSERT_EQ(starter.CurrentPhase(), Phase::Counting) << "the open animation starts the count";
    game.RunSeconds(2.0f);
    EXPECT_NEAR(game.Bar().FillAmount(), 0.5f, 0.05f);
    EXPECT_EQ(game.finished, 0);
    // The game's pause holds the countdown.
    game.runtime.GetTime().SetTimeScale(0.0f);
    // One frame passes under the pause before the fill is read, so the exact comparison below is
    // between two paused frames.
    game.Frames(1);
    const float held = game.Bar().FillAmount();
    game.RunSeconds(5.0f);
    EXPECT_EQ(game.finished, 0);
    EXPECT_EQ(game.Bar().FillAmount(), held);
    game.runtime.GetTime().SetTimeScale(1.0f);

    for (int frame = 0; frame < 180 && game.finished == 0; ++frame) {
        game.Frames(1);
    }
    EXPECT_EQ(game.finished, 1);
    EXPECT_GT(game.Bar().FillAmount(), 0.99f);
    EXPECT_EQ(starter.CurrentPhase(), Phase::Closing);
    EXPECT_EQ(game.Sounding("Confirm"), 1);
    EXPECT_TRUE(game.manager->ActiveCoins().empty()) << "a full bar pays nothing";
    // Leaves time for the close animation; the finish was raised when the close began, and hiding
    // must not raise it again.
    game.RunSeconds(0.5f);
    EXPECT_FALSE(starter.Object().ActiveSelf()) << "the close animation's end hides it";
    EXPECT_EQ(game.finished, 1);
}

TEST(WaveStarterTest, ABossWaveShowsTheSkullInsteadOfTheNumber) {
    StarterGame game;
    game.boss = true;
    WaveStarter& starter = game.Build();
    game.OpenAndCount();
    EXPECT_FALSE(starter.Object().Find("Wave Number")->ActiveSelf());
    EXPECT_TRUE(starter.Object().Find("Skull")->ActiveSelf());
}

struct TapCase {
    const char* name;
    // Fill of the bar when the finger lands.
    float fill;
    double amount;
    int coins;
};

TEST(WaveStarterTest, AnEarlyTapStartsTheWaveAndPaysItsBandInCoins) {
    // At a fill of 0.56 about 0.44 is left, so t = 0.24 / 0.6 = 0.4. The multiplier 2.2 pays 11,
    // and the coin count 1 + 0.4 * 4 = 2.6 is cut down to 2. At 0.85 only 0.15 is left, below the
    // 0.2 where pay begins.
    const TapCase cases[] = {
        {"right after opening: the high end", 0.0f, 20.0, 5},
        {"within the band", 0.56f, 11.0, 2},
        {"with less than the band left: nothing", 0.85f, 0.0, 0},
    };
    for (const TapCase& c : cases) {
        StarterGame game;
        game.Build();
        game.OpenAndCount();
        game.CountTo(c.fill);
        game.Tap();
        EXPECT_EQ(game.finished, 1) << c.name;
        // The coins are counted at the tap itself; the balance, which starts at 30, is read two
        // seconds later when the payment has landed.
        EXPECT_EQ(static_cast<int>(game.manager->ActiveCoins().size()), c.coins) << c.name;
        game.RunSeconds(2.0f);
        EXPECT_EQ(game.manager->Value(), 30.0 + c.amount) << c.name;
    }
}

// Once a tap (or the full bar) has started the wave, the popup is still under the finger while
// it closes: further taps are ignored, so the wave starts once, is paid once and confirms once.
TEST(WaveStarterTest, TapsDuringTheCloseNeitherPayNorStartAgainNorSound) {
    StarterGame game;
    WaveStarter& starter = game.Build();
    game.OpenAndCount();
    game.Tap();
    game.Frames(3);
    game.Tap();
    game.Frames(3);
    game.Tap();
    EXPECT_EQ(game.finished, 1);
    EXPECT_EQ(game.Sounding("Confirm"), 1);
    EXPECT_EQ(game.manager->ActiveCoins().size(), 5u);
    game.RunSeconds(2.0f);
    EXPECT_EQ(game.manager->Value(), 50.0);
    EXPECT_FALSE(starter.Object().ActiveSelf());

    // A hidden starter takes no taps either.
    game.Tap();
    EXPECT_EQ(game.finished, 1);
}

// The bar opens empty, and so does what a tap pays for: a tap before the first countdown step
// pays the whole countdown saved, not what the last countdown had reached.
TEST(WaveStarterTest, ATapBeforeTheCountdownStepsPaysForTheEmptyBarItShows) {
    StarterGame game;
    WaveStarter& starter = game.Build();
    game.OpenAndCount();
    // The first round runs to a full bar and pays nothing, leaving a finished countdown behind
    // that the next opening has to clear.
    game.CountTo(1.0f);
    game.RunSeconds(1.0f);
    ASSERT_EQ(game.finished, 1);
    ASSERT_FALSE(starter.Object().ActiveSelf());

    game.waveEnded.Raise();
    // Just past the half second of delay, while the open animation still plays and the count has
    // not begun.
    game.RunSeconds(0.55f);
    ASSERT_EQ(starter.CurrentPhase(), Phase::Opening);
    EXPECT_EQ(starter.Progress(), 0.0f);
    game.Tap();
    EXPECT_EQ(game.finished, 2);
    EXPECT_EQ(game.manager->ActiveCoins().size(), 5u);
    game.RunSeconds(2.0f);
    EXPECT_EQ(game.manager->Value(), 50.0);
}

TEST(WaveStarterTest, WithSkipDelaysItNeverShowsAndEveryWaveEndStartsTheNextWave) {
    StarterGame game;
    game.timing.skipDelays = true;
    WaveStarter& starter = game.Build();
    game.waveEnded.Raise();
    EXPECT_EQ(game.finished, 1) << "at once, in the wave end itself";
    game.RunSeconds(1.0f);
    game.waveEnded.Raise();
    EXPECT_EQ(game.finished, 2);
    game.RunSeconds(1.0f);
    EXPECT_FALSE(starter.Object().ActiveSelf());
    EXPECT_EQ(game.opened, 0);
    EXPECT_EQ(game.Sounding("Show") + game.Sounding("Confirm"), 0);
}

TEST(WaveStarterTest, ADeveloperWaveControlClosesItWithoutEventOrSound) {
    StarterGame game;
    WaveStarter& starter = game.Build();
    game.OpenAndCount();
    game.RunSeconds(0.2f);
    game.buttonPressed.Raise();
    EXPECT_FALSE(starter.Object().ActiveSelf());
    // Longer than the whole four second countdown, so a count that still ran behind the hidden
    // popup would have finished by now.
    game.RunSeconds(6.0f);
    EXPECT_EQ(game.finished, 0);
    EXPECT_EQ(game.Sounding("Confirm"), 0);
}

TEST(WaveStarterTest, WaveEndsOpenItOnlyOnceItsWaveEventIsSetUp) {
    StarterGame game;
    WaveStarter& starter = game.Build(false);
    // With nobody listening this wave end is lost; it is not kept for the later setup, which is
    // why one more is raised below.
    game.waveEnded.Raise();
    game.RunSeconds(1.0f);
    EXPECT_FALSE(starter.Object().ActiveSelf());
    EXPECT_EQ(game.opened, 0);

    starter.SetupWaveEvent();
    starter.SetupWaveEvent();
    game.waveEnded.Raise();
    game.RunSeconds(1.0f);
    EXPECT_EQ(game.opened, 1) << "set up twice, still opened once";
}

}  // namespace
