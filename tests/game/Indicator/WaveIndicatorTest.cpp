/*
 * Runs the wave indicator in a small runtime and checks its row of five slots: three visible ones
 * for the previous, current and next wave, and a hidden one at each end. A test sets the wave,
 * raises one of two events and steps frames through the delay and the slide. The slots are reused
 * in a ring, so most checks compare the slot order with a copy taken before the change. Timing is
 * counted in frames of 1/60 s, with checks placed clearly inside or past each phase.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/SoundData.h"
#include "game/UI/Indicator/IndicatorSettings.h"
#include "game/UI/Indicator/IndicatorSlot.h"
#include "game/UI/Indicator/WaveIndicator.h"
#include "game/UI/Indicator/WaveIndicatorBuilder.h"

using UI::Indicator::IndicatorSettings;
using UI::Indicator::IndicatorSlot;
using UI::Indicator::WaveIndicator;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An indicator built as the HUD builds it, in a frame of its own, fed by the test's wave events:
// a boss on every tenth wave, a delay of 0.3 s and slides of 0.25 s.
struct IndicatorGame {
    engine::Runtime runtime{{.echoLog = false}};
    engine::SpriteCatalog sprites;
    engine::Event<> waveEnded;
    engine::Event<> waveChangedByEditor;
    int wave = 7;
    int maxReached = 7;
    IndicatorSettings settings = Settings(5);
    TimerSettings timing;
    WaveIndicator* indicator = nullptr;

    // Builds a row with any number of places, so that a wrong count can be tested too. The index
    // wraps at five: a sixth place repeats the first, at x = -150 and scale 0.5.
    static IndicatorSettings Settings(int places) {
        IndicatorSettings s;
        s.duration = 0.25f;
        s.easing = engine::Ease::OutQuad;
        s.slotSize = {80.0f, 80.0f};
        const float xs[] = {-150.0f, -100.0f, 0.0f, 100.0f, 150.0f};
        const float scales[] = {0.5f, 0.8f, 1.2f, 0.8f, 0.5f};
        for (int i = 0; i < places; ++i) {
            s.places.push_back({{xs[i % 5], 0.0f}, scales[i % 5]});
        }
        return s;
    }

    // Call once, after setting the wave, `maxReached` and settings the test needs, since the first
    // frame already shows them. The feed points at this object's events and its lambdas capture
    // `this`, so the struct must stay where it is afterwards.
    WaveIndicator& Build() {
        timing.delayBeforeIndicator = 0.3f;
        engine::SceneObject& frame = runtime.CreateObject("Wave Indicator");
        frame.AddComponent<engine::RectTransform>().SetSize({400.0f, 100.0f});
        WaveIndicator::Feed feed;
        feed.waveEnded = &waveEnded;
        feed.waveChangedByEditor = &waveChangedByEditor;
        feed.currentWave = [this] { return wave; };
        // A boss wave counts only until it is beaten. With `maxReached` at 9 or 10, wave 10 is a
        // boss; at 11 it is an ordinary number.
        feed.isBossWave = [this](int asked) { return asked >= maxReached && asked % 10 == 0; };
        indicator = &UI::Indicator::WaveIndicatorBuilder(settings, timing, sprites)
                         .Build(frame, std::move(feed));
        Frames(1);
        return *indicator;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime.Step(kFrame);
        }
    }
    // Adding 0.5 rounds to the nearest frame, as plain truncation could lose one to float error:
    // 0.35 s gives 21 frames, 0.3 s gives 18.
    void RunSeconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    // What the three visible places show: the number, or "skull".
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        // Places 0 and 4 are the hidden ends, so only 1 to 3 are read.
        for (int k = 1; k <= 3; ++k) {
            const IndicatorSlot& slot = *indicator->Slots()[k];
            shown.push_back(slot.Skull()->ActiveSelf() ? "skull" : slot.Label()->text);
        }
        return shown;
    }

    // Every slot rests at the place of its index; the visible ones are opaque, the ends hidden.
    void ExpectAtRest() const {
        for (int k = 0; k < WaveIndicator::Count; ++k) {
            const IndicatorSlot& slot = *indicator->Slots()[k];
            const IndicatorSettings::Place& place = settings.places[k];
            EXPECT_EQ(slot.Rect()->AnchoredPosition(), place.position) << "place " << k;
            EXPECT_FLOAT_EQ(slot.GetTransform().LocalScale().x, place.scale) << "place " << k;
            const bool end = k == 0 || k == WaveIndicator::Count - 1;
            EXPECT_EQ(slot.Object().ActiveSelf(), !end) << "place " << k;
            if (!end) {
                EXPECT_FLOAT_EQ(slot.Group()->alpha, 1.0f) << "place " << k;
            }
        }
    }
};

TEST(WaveIndicatorTest, TheFirstFrameShowsThePreviousCurrentAndNextWave) {
    {
        IndicatorGame game;
        game.wave = game.maxReached = 9;
        game.Build();
        // The next wave is 10, which is not yet beaten, so a skull takes the place of its number.
        EXPECT_EQ(game.Shown(), (std::vector<std::string>{"8", "9", "skull"}));
        game.ExpectAtRest();
    }
    // One runtime at a time.
    IndicatorGame first;
    first.wave = first.maxReached = 1;
    first.Build();
    // No special case at the start: the wave before 1 is shown as 0.
    EXPECT_EQ(first.Shown(), (std::vector<std::string>{"0", "1", "2"}));
}

// One wave change: the row starts at `from`, which is also the highest wave reached, and moves to
// `to`. `shown` is what the three visible places must read once the slide begins.
struct SlideCase {
    const char* name;
    int from;
    int to;
    bool byEditor;
    std::vector<std::string> shown;
    // +1 after a rise: the slot at place k came from place k + 1; −1 after a fall.
    int direction;
};

TEST(WaveIndicatorTest, AWaveChangeSlidesTheRowByOnePlaceAfterTheDelay) {
    // The third case falls from 12 to 9 while 12 stays the highest wave reached, so wave 10 reads
    // "10" and not "skull". In the second case 10 is itself the highest, so the skull stays.
    const SlideCase cases[] = {
        {"a completed wave slides forward", 7, 8, false, {"7", "8", "9"}, +1},
        {"a jump by the developer slides one place", 7, 10, true, {"9", "skull", "11"}, +1},
        {"a failure at 12 by 3 slides back", 12, 9, false, {"8", "9", "10"}, -1},
        {"a beaten boss wave shows its number", 10, 11, false, {"10", "11", "12"}, +1},
    };
    for (const SlideCase& c : cases) {
        IndicatorGame game;
        game.wave = game.maxReached = c.from;
        WaveIndicator& indicator = game.Build();
        // A copy and not a reference, because the indicator reorders its own array when it slides.
        const std::array<IndicatorSlot*, WaveIndicator::Count> before = indicator.Slots();

        game.wave = c.to;
        game.maxReached = std::max(c.from, c.to);
        (c.byEditor ? game.waveChangedByEditor : game.waveEnded).Raise();
        // 0.2 s is inside the delay of 0.3 s, so both the slots and LastWave() must still be the
        // old ones.
        game.RunSeconds(0.2f);
        EXPECT_EQ(indicator.Slots(), before) << c.name << ": nothing moves within the delay";
        EXPECT_EQ(indicator.LastWave(), c.from) << c.name;

        // 0.35 s in total: the delay is over and the slide has just begun, yet the new numbers are
        // already there.
        game.RunSeconds(0.15f);
        EXPECT_EQ(game.Shown(), c.shown) << c.name << ": the numbers change as the slide starts";
        // 0.65 s in total, past the 0.55 s that delay and slide take together.
        game.RunSeconds(0.3f);
        for (int k = 0; k < WaveIndicator::Count; ++k) {
            // Adding Count keeps the remainder from going negative: for k = 0 and direction -1 it
            // gives 4. For k = 4 and direction +1 it gives 0, the slot that wrapped round to the
            // far end.
            const int from = (k + c.direction + WaveIndicator::Count) % WaveIndicator::Count;
            EXPECT_EQ(indicator.Slots()[k], before[from]) << c.name << ": place " << k;
        }
        game.ExpectAtRest();
        EXPECT_EQ(indicator.LastWave(), c.to) << c.name;
    }
}

TEST(WaveIndicatorTest, TheSlideMovesTheMarkersBetweenThePlacesWhileTheyFade) {
    IndicatorGame game;
    WaveIndicator& indicator = game.Build();
    const std::array<IndicatorSlot*, WaveIndicator::Count> before = indicator.Slots();
    game.wave = 8;
    game.waveEnded.Raise();
    game.RunSeconds(0.3f);
    // Six frames are 0.1 s of the 0.25 s slide. With OutQuad easing, 0.4 of the time is about 0.64
    // of the way, so the checks below ask only for values strictly between the two ends.
    game.Frames(6);
    // Halfway or so: the incoming marker fades in, the leaving one fades out, the centre grows.
    const float entering = before[4]->Group()->alpha;
    const float leaving = before[1]->Group()->alpha;
    EXPECT_GT(entering, 0.0f);
    EXPECT_LT(entering, 1.0f);
    EXPECT_GT(leaving, 0.0f);
    EXPECT_LT(leaving, 1.0f);
    // The marker from place 3 is on its way to the centre, from x = 100 to 0 and from scale 0.8 to
    // 1.2.
    const float x = before[3]->Rect()->AnchoredPosition().x;
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 100.0f);
    EXPECT_GT(before[3]->GetTransform().LocalScale().x, 0.8f);
    EXPECT_TRUE(before[1]->Object().ActiveSelf()) << "hidden only once faded out";
    game.RunSeconds(0.3f);
    EXPECT_FALSE(before[1]->Object().ActiveSelf());
}

TEST(WaveIndicatorTest, ChangesWithinTheDelayMakeOneSlideAndANewChangeFinishesTheLastSlide) {
    IndicatorGame game;
    WaveIndicator& indicator = game.Build();
    const std::array<IndicatorSlot*, WaveIndicator::Count> before = indicator.Slots();
    game.wave = 8;
    game.waveEnded.Raise();
    // Five frames are about 0.08 s, so the second change arrives well within the delay of the
    // first.
    game.Frames(5);
    game.wave = 9;
    game.waveChangedByEditor.Raise();
    game.RunSeconds(0.8f);
    // The wave rose by two, but both changes share one slide, so the old centre slot moves just
    // one place to the left.
    EXPECT_EQ(indicator.Slots()[1], before[2]) << "one place only";
    EXPECT_EQ(game.Shown(), (std::vector<std::string>{"8", "9", "skull"}));
    game.ExpectAtRest();

    // The next change lands in the middle of a slide: that slide completes at once first.
    game.wave = 10;
    game.maxReached = 10;
    game.waveEnded.Raise();
    // Stops about 0.05 s into the slide, so the change to 11 interrupts it.
    game.RunSeconds(0.35f);
    game.wave = 11;
    game.maxReached = 11;
    game.waveEnded.Raise();
    game.RunSeconds(0.3f);
    // One frame more than the delay, so that the second slide has surely begun before the numbers
    // are read.
    game.Frames(1);
    EXPECT_EQ(game.Shown(), (std::vector<std::string>{"10", "11", "12"}));
    game.RunSeconds(0.3f);
    game.ExpectAtRest();
}

TEST(WaveIndicatorTest, EverySlidePlaysTheSwitchSoundAndAnUnchangedWaveDoesNothing) {
    IndicatorGame game;
    engine::AudioSystem& audio = game.runtime.Audio();
    audio.Mixer().AddGroup("Sound", "SoundVolume");
    // The clip has as many samples as the sample rate, one second of sound. The first sound is
    // therefore still playing when the second one is counted.
    audio.Clips().Add(std::make_shared<const engine::AudioClip>(
        "Switch", std::vector<float>(engine::AudioClip::kSampleRate, 0.1f)));
    SoundData switchSound;
    switchSound.audioClips = {"Switch"};
    // Set before Build(), so the indicator is built with the sound in its settings.
    game.settings.switchSound = &switchSound;
    auto& sounds = game.runtime.CreateObject("AudioManager")
                       .AddComponent<AudioManager>(AudioSettings{4, "Sound", {}});
    sounds.Initialize();
    WaveIndicator& indicator = game.Build();
    const std::array<IndicatorSlot*, WaveIndicator::Count> before = indicator.Slots();

    // A wave end that leaves the wave as it was (a failure at wave 1) slides nothing.
    game.waveEnded.Raise();
    game.RunSeconds(0.7f);
    EXPECT_EQ(indicator.Slots(), before);
    EXPECT_TRUE(sounds.ActiveSounds().empty());

    game.wave = 8;
    game.waveEnded.Raise();
    game.RunSeconds(0.35f);
    EXPECT_EQ(sounds.ActiveSounds().size(), 1u);
    // By now the first slide has begun. The new delay ends after that slide does, so the two do
    // not overlap and each plays its own sound.
    game.wave = 7;
    game.waveChangedByEditor.Raise();
    game.RunSeconds(0.35f);
    EXPECT_EQ(sounds.ActiveSounds().size(), 2u);
    // The second slide has only just started here, so the order of the slots changes at the start
    // of a slide and not at its end.
    EXPECT_EQ(indicator.Slots(), before) << "forward and back again";
}

TEST(WaveIndicatorTest, AnotherNumberOfSlotsThanFiveIsReportedAndLeavesTheRowInert) {
    // One too few and one too many: any count but five has to be refused, not only a short row.
    for (int places : {4, 6}) {
        IndicatorGame game;
        game.settings = IndicatorGame::Settings(places);
        WaveIndicator& indicator = game.Build();
        int errors = 0;
        for (const auto& line : game.runtime.GetLog().Lines()) {
            // Counts the exact message, so reporting it twice fails as well as not reporting it.
            errors += line.text == "5 indicator slots required!" ? 1 : 0;
        }
        EXPECT_EQ(errors, 1) << places;
        EXPECT_FALSE(indicator.IsSetUp()) << places;
        // The event is raised although the set-up failed, to show that the row ignores it and its
        // slots stay null.
        game.wave = 8;
        game.waveEnded.Raise();
        game.RunSeconds(1.0f);
        EXPECT_EQ(indicator.Slots()[2], nullptr) << places;
    }
}

}  // namespace
