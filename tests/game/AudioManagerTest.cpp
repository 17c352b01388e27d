/*
 * Drives AudioManager through runtime frames and looks at which pooled player sounds what.
 * PlaySound lends the player that has been idle longest, or recycles the oldest active one when
 * none is idle; when a sound ends, its player goes to the back of the idle queue. The fixture sets
 * up the session, mixer groups and clips before the manager, and the tests observe the result
 * through the active list, the child players and the audio system. A derived fixture adds checks
 * of the random draws, and one test uses a runtime of its own to try an empty pool size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/SoundData.h"
#include "game/Audio/SoundPlayer.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/TimeManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A game with only the sound service, on the silent backend: clips "A" to "E" last a second, and
// "Blip" a tenth of a second (six frames).
class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() : runtime_(Options()) {
        // As in the game scene, first: its statics (the pause holders among them) start clean.
        runtime_.CreateObject("Game Session").AddComponent<GameSession>();
        engine::AudioSystem& audio = runtime_.Audio();
        audio.Mixer().AddGroup("Sound", "SoundVolume");
        audio.Mixer().AddGroup("Music", "MusicVolume");
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            AddClip(name, engine::AudioClip::kSampleRate);
        }
        AddClip("Blip", engine::AudioClip::kSampleRate / 10);
        object_ = &runtime_.CreateObject("AudioManager");
        manager_ = &object_->AddComponent<AudioManager>(AudioSettings{3, "Sound", {}});
        manager_->Initialize();
    }

    // Static because it runs in the initialiser of runtime_, before the other members of the
    // fixture exist.
    static engine::RuntimeOptions Options() {
        engine::RuntimeOptions options;
        options.echoLog = false;
        return options;
    }

    void AddClip(const std::string& name, int samples) {
        runtime_.Audio().Clips().Add(
            std::make_shared<const engine::AudioClip>(name, std::vector<float>(samples, 0.1f)));
    }

    // Leaves volume and pitch at their defaults, where both ends are 1, so there is no random
    // spread unless a test sets a range.
    static SoundData Sound(std::vector<std::string> clips) {
        SoundData data;
        data.audioClips = std::move(clips);
        return data;
    }

    std::vector<SoundPlayer*> Players() const {
        std::vector<SoundPlayer*> players;
        // Walks the object tree rather than the idle queue, so the order stays the same however
        // players are lent and returned; true includes the inactive objects of idle players.
        object_->GetComponentsInChildren(players, true);
        return players;
    }

    // The clip each player is sounding, in pool order; "-" for an idle player.
    std::vector<std::string> Playing() const {
        std::vector<std::string> clips;
        for (SoundPlayer* player : Players()) {
            const engine::AudioSource& source = player->Source();
            // A player back in the pool has no clip, so the name may be read only after both
            // conditions hold; otherwise the conditional operator skips Clip().
            clips.push_back(
                player->Object().ActiveSelf() && source.IsPlaying() ? source.Clip()->Name() : "-");
        }
        return clips;
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            runtime_.Step(kFrame);
        }
    }

    engine::Runtime runtime_;
    engine::SceneObject* object_ = nullptr;
    AudioManager* manager_ = nullptr;
};

using Strings = std::vector<std::string>;

TEST_F(AudioManagerTest, BuildsItsWholePoolAtStartAsIdlePlayersOnTheEffectsGroup) {
    EXPECT_EQ(AudioManager::Instance(), manager_);
    const std::vector<SoundPlayer*> players = Players();
    ASSERT_EQ(players.size(), 3u);
    for (size_t i = 0; i < players.size(); ++i) {
        EXPECT_EQ(players[i]->Object().Name(), "Sound (" + std::to_string(i) + ")");
        EXPECT_EQ(players[i]->Object().Parent(), object_);
        EXPECT_FALSE(players[i]->Object().ActiveSelf());
        EXPECT_EQ(players[i]->Source().OutputGroup(), "Sound");
    }
    EXPECT_EQ(manager_->IdlePlayerCount(), 3);
    EXPECT_TRUE(manager_->ActiveSounds().empty());
}

TEST_F(AudioManagerTest, APlayBeyondThePoolCutsOffTheOldestAndReusesItsPlayer) {
    for (const char* clip : {"A", "B", "C"}) {
        const SoundData data = Sound({clip});
        manager_->PlaySound(&data);
        Step(1);
    }
    EXPECT_EQ(Playing(), (Strings{"A", "B", "C"}));
    EXPECT_EQ(manager_->IdlePlayerCount(), 0);

    // With the pool full, D takes player 0 from A, then E takes player 1 from B. A recycled player
    // moves to the back of the active list, which goes from 0, 1, 2 to 1, 2, 0 and then to 2, 0,
    // 1.
    const SoundData d = Sound({"D"});
    manager_->PlaySound(&d);
    Step(1);
    EXPECT_EQ(Playing(), (Strings{"D", "B", "C"}));
    const SoundData e = Sound({"E"});
    manager_->PlaySound(&e);
    Step(1);
    EXPECT_EQ(Playing(), (Strings{"D", "E", "C"}));

    const std::vector<SoundPlayer*> players = Players();
    EXPECT_EQ(players.size(), 3u) << "the pool never grows";
    EXPECT_EQ(manager_->ActiveSounds(), (std::vector{players[2], players[0], players[1]}))
        << "oldest first, so C is the next to be cut off";
    EXPECT_EQ(runtime_.Audio().PlayingVoiceCount(), 3) << "the cut-off plays must be stopped";
}

TEST_F(AudioManagerTest, AFinishedPlayGoesBackToTheEndOfThePoolAlsoWhileThePauseHoldsTheGame) {
    TimeManager::Pause(this);
    SoundData blip = Sound({"Blip"});
    // Equal ends leave the draw nothing to choose, so the values can be compared exactly.
    blip.volume = {0.5f, 0.5f};
    blip.pitch = {2.0f, 2.0f};
    manager_->PlaySound(&blip);
    SoundPlayer* first = manager_->ActiveSounds().front();
    EXPECT_EQ(first->Source().Volume(), 0.5f);
    EXPECT_EQ(first->Source().Pitch(), 2.0f);

    // A tenth of a second at double speed is three frames of sound, game time standing still.
    Step(2);
    EXPECT_TRUE(first->Object().ActiveSelf());
    // Starts at the two steps already taken. The cap of 60 turns a player that does not come back
    // into a failed check instead of an endless loop, and the limit of six allows three frames
    // beyond the three of sound.
    int frames = 2;
    for (; first->Object().ActiveSelf() && frames < 60; ++frames) {
        Step(1);
    }
    EXPECT_LE(frames, 6);
    EXPECT_TRUE(manager_->ActiveSounds().empty());
    EXPECT_EQ(manager_->IdlePlayerCount(), 3);
    // A returned player drops its clip and goes back to volume and pitch 1, so nothing of this
    // play carries over to the next loan.
    EXPECT_EQ(first->Source().Clip(), nullptr);
    EXPECT_EQ(first->Source().Volume(), 1.0f);
    EXPECT_EQ(first->Source().Pitch(), 1.0f);
    TimeManager::Resume(this);

    // The player that has been idle longest is lent next; the one just back waits its turn.
    const std::vector<SoundPlayer*> players = Players();
    // Lending player 0 left 1 and 2 waiting, and its return made the queue 1, 2, 0. No step runs
    // between these plays, so each stays active and the newest is at the back.
    for (SoundPlayer* expected : {players[1], players[2], players[0]}) {
        const SoundData a = Sound({"A"});
        manager_->PlaySound(&a);
        EXPECT_EQ(manager_->ActiveSounds().back(), expected);
    }
}

TEST_F(AudioManagerTest, MissingDataOrDataWithoutClipsPlaysNothingAndCutsNothingOff) {
    for (const char* clip : {"A", "B", "C"}) {
        const SoundData data = Sound({clip});
        manager_->PlaySound(&data);
    }
    Step(1);
    const SoundData noClips;
    // The pool is full here, so either call would cut off A if the manager picked a player before
    // looking at the data.
    manager_->PlaySound(nullptr);
    manager_->PlaySound(&noClips);
    Step(1);
    EXPECT_EQ(Playing(), (Strings{"A", "B", "C"}));
    EXPECT_TRUE(runtime_.GetLog().Lines().empty()) << "ignored without a report";
}

TEST_F(AudioManagerTest, EffectsFollowTheSoundVolumeAndNotTheMusicVolume) {
    const SoundData a = Sound({"A"});
    manager_->PlaySound(&a);
    engine::AudioMixer& mixer = runtime_.Audio().Mixer();
    const int group = mixer.FindGroup(manager_->ActiveSounds().front()->Source().OutputGroup());
    ASSERT_EQ(group, mixer.FindGroup("Sound"));

    ASSERT_TRUE(mixer.SetFloat("MusicVolume", engine::AudioMixer::kSilentDecibels));
    EXPECT_FLOAT_EQ(mixer.GroupGain(group), 1.0f);
    // Decibels turn into gain as 10^(dB/20), so -20 gives 10^-1 = 0.1. The music group was
    // silenced first, and the gain of 1 above shows that this does not reach the effects.
    ASSERT_TRUE(mixer.SetFloat("SoundVolume", -20.0f));
    EXPECT_FLOAT_EQ(mixer.GroupGain(group), 0.1f);
}

TEST_F(AudioManagerTest, DestroyingTheManagerClearsItsInstanceAndItsSubscription) {
    // The event is static and may have other subscribers, so the test compares with the count
    // taken before the destruction rather than with zero.
    const size_t handlers = SoundPlayer::OnPlayingFinished.HandlerCount();
    object_->Destroy();
    Step(1);
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    EXPECT_EQ(SoundPlayer::OnPlayingFinished.HandlerCount(), handlers - 1);
}

TEST(AudioManagerPoolTest, APoolBuiltInCodeWithoutPlayersStillHasOneToRecycle) {
    engine::Runtime runtime({.echoLog = false});
    runtime.Audio().Clips().Add(
        std::make_shared<const engine::AudioClip>("A", std::vector<float>(44100, 0.1f)));
    // Settings made in code skip the check in AudioSettings::Load that refuses a pool size of 0.
    // The manager still ends up with one player, and the second play takes it over from the first,
    // which leaves one active sound.
    auto& manager =
        runtime.CreateObject("AudioManager").AddComponent<AudioManager>(AudioSettings{0, "Sound", {}});
    manager.Initialize();
    SoundData data;
    data.audioClips = {"A"};
    manager.PlaySound(&data);
    manager.PlaySound(&data);
    ASSERT_EQ(manager.ActiveSounds().size(), 1u);
    EXPECT_TRUE(manager.ActiveSounds().front()->Source().IsPlaying());
}

// Every draw of a play, in pool order: clip, volume, pitch.
struct Draw {
    std::string clip;
    float volume;
    float pitch;
    // Compares the floats exactly, with no tolerance; the replay test relies on that, as the same
    // seed has to give identical values.
    bool operator==(const Draw&) const = default;
};

class AudioManagerRandomTest : public AudioManagerTest {
protected:
    std::vector<Draw> PlayMany(const SoundData& data, int plays) {
        std::vector<Draw> draws;
        for (int i = 0; i < plays; ++i) {
            // Each draw is copied out right after its play. With three players and no steps in
            // between, the fourth play already reuses the first player's source, so reading the
            // sources at the end would lose the earlier draws.
            manager_->PlaySound(&data);
            const engine::AudioSource& source = manager_->ActiveSounds().back()->Source();
            draws.push_back({source.Clip()->Name(), source.Volume(), source.Pitch()});
        }
        return draws;
    }

    static SoundData Varied() {
        SoundData data = Sound({"A", "B"});
        data.volume = {0.8f, 1.0f};
        data.pitch = {0.9f, 1.1f};
        return data;
    }
};

TEST_F(AudioManagerRandomTest, EveryPlayDrawsItsOwnClipVolumeAndPitchWithinTheRanges) {
    const std::vector<Draw> draws = PlayMany(Varied(), 200);
    int clipA = 0;
    float lowVolume = 1.0f;
    float highPitch = 0.9f;
    for (const Draw& draw : draws) {
        clipA += draw.clip == "A";
        EXPECT_TRUE(draw.clip == "A" || draw.clip == "B") << draw.clip;
        EXPECT_GE(draw.volume, 0.8f);
        EXPECT_LE(draw.volume, 1.0f);
        EXPECT_GE(draw.pitch, 0.9f);
        EXPECT_LE(draw.pitch, 1.1f);
        lowVolume = std::min(lowVolume, draw.volume);
        highPitch = std::max(highPitch, draw.pitch);
    }
    // Uniform draws over 200 plays spread over nearly the whole of each range.
    EXPECT_GT(clipA, 60);
    // Clip A is expected about 100 times with a standard deviation near 7, so 60 to 140 is a wide
    // margin. The last 0.01 of a range 0.2 wide is a twentieth of it, and 200 uniform draws all
    // miss it with a chance of 0.95^200, roughly 0.00004.
    EXPECT_LT(clipA, 140);
    EXPECT_LT(lowVolume, 0.81f);
    EXPECT_GT(highPitch, 1.09f);

    for (const Draw& draw : PlayMany(Sound({"C"}), 5)) {
        EXPECT_EQ(draw, (Draw{"C", 1.0f, 1.0f})) << "the default ranges are exactly 1";
    }
}

TEST_F(AudioManagerRandomTest, TheGamesSeedReplaysTheSameDraws) {
    // Clip, volume and pitch come from the runtime's generator, so reseeding right before a run
    // restarts the same sequence. The first run begins with idle players and the second with a
    // full pool, and the draws must not depend on that.
    runtime_.GetRandom().Seed(7);
    const std::vector<Draw> first = PlayMany(Varied(), 20);
    runtime_.GetRandom().Seed(7);
    EXPECT_EQ(PlayMany(Varied(), 20), first);
    runtime_.GetRandom().Seed(8);
    EXPECT_NE(PlayMany(Varied(), 20), first);
}

}  // namespace
