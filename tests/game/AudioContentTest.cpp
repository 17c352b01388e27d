/*
 * Checks sound data on its way from JSON to a playing voice, first with small made-up content and
 * then with the game's own. The early tests write two files to a temporary folder, load them
 * through AudioSettings and SoundLibrary, and look at the error text or the resolved sounds. The
 * later ones read the real content: one renders clips offline through a VoiceMixer to measure
 * their peak, the other builds the game scene and plays a click through AudioManager. Both load
 * sounds.json into the audio system first, because the library's sound data holds clip names
 * rather than samples.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/content/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/AudioSettings.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Audio/SoundPlayer.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SceneBuilder.h"
#include "tests/support/TempDir.h"
#include "tests/support/PastOnboarding.h"

namespace fs = std::filesystem;

namespace {

// The build supplies this path as a macro. Tests that use it depend on the real content, so an
// edit to a sound there can fail them.
const fs::path kContent = TIERFALL_CONTENT_DIR;

// A content folder holding only the two files the sound service reads.
class AudioContentFolder {
public:
    AudioContentFolder(const std::string& settings, const std::string& sounds) {
        // The directories have to exist first, since an ofstream does not create them. Each stream
        // is a temporary that closes at the end of its statement, so both files are complete when
        // the constructor returns.
        fs::create_directories(root_ / "settings");
        fs::create_directories(root_ / "sounds");
        std::ofstream(root_ / "settings" / "AudioSettings.json") << settings;
        std::ofstream(root_ / "sounds" / "sounds.json") << sounds;
    }
    const fs::path& Root() const { return root_; }

private:
    TempDir dir_{"tierfall-audio"};
    // Bound to the path held by dir_, so dir_ has to stay declared above it: members are
    // initialised in declaration order.
    const fs::path& root_ = dir_.Path();
};

// Wraps the given entries in a file that is otherwise valid. It declares one group, Sound, and one
// clip, Tick, so an entry that names another clip is an error; several entries need their own
// commas.
std::string SoundsFile(const std::string& sounds) {
    return R"({"mixer": {"groups": [{"name": "Sound", "volumeParameter": "SoundVolume"}]},
               "clips": [{"name": "Tick", "wave": "sine", "startFrequency": 880, "duration": 0.05,
                          "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0},
                          "volume": 0.5}],
               "sounds": [)" +
           sounds + "]}";
}

const char* const kGoodSettings = R"({"soundPlayerPoolSize": 4, "sfxGroup": "Sound"})";

TEST(AudioContentTest, BadSoundDataAndSettingsStopWithOneLineNamingTheField) {
    struct Case {
        std::string settings;
        std::string sounds;
        std::string error;
    };
    // Seven cases keep the settings good and spoil a sound entry; the last two spoil the settings.
    // Each error text is only the part of the message that must appear.
    const Case cases[] = {
        {kGoodSettings, R"({"name": "Hit", "audioClips": ["Nope"]})",
         "sounds/sounds.json: sounds[0].audioClips names an unknown clip \"Nope\""},
        {kGoodSettings, R"({"name": "Hit", "audioClips": []})",
         "sounds[0].audioClips must name at least one clip"},
        {kGoodSettings,
         R"({"name": "Hit", "audioClips": ["Tick"]}, {"name": "Hit", "audioClips": ["Tick"]})",
         "sounds[1].name \"Hit\" is used by another sound"},
        {kGoodSettings, R"({"name": "Hit", "audioClips": ["Tick"], "volume": [1, 0.5]})",
         "sounds[0].volume minimum must not be above its maximum"},
        {kGoodSettings, R"({"name": "Hit", "audioClips": ["Tick"], "volume": [0.5, 1.5]})",
         "sounds[0].volume must stay within 0 and 1"},
        {kGoodSettings, R"({"name": "Hit", "audioClips": ["Tick"], "pitch": [0, 1]})",
         "sounds[0].pitch must stay within 0.05 and 8"},
        {kGoodSettings, R"({"audioClips": ["Tick"]})", "missing field \"sounds[0].name\""},
        {R"({"soundPlayerPoolSize": 0, "sfxGroup": "Sound"})", "",
         "settings/AudioSettings.json: soundPlayerPoolSize must be between 1 and 128, got 0"},
        {R"({"soundPlayerPoolSize": 4, "sfxGroup": "Effects"})", "",
         "sfxGroup names no group of the mixer in sounds/sounds.json: \"Effects\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sounds + c.settings);
        AudioContentFolder folder(c.settings, SoundsFile(c.sounds));
        engine::Result<AudioSettings> settings = AudioSettings::Load(folder.Root());
        engine::Result<SoundLibrary> sounds =
            SoundLibrary::Load(folder.Root() / "sounds" / "sounds.json");
        // A settings error wins when both loads fail. The sfxGroup case can only come from the
        // settings load, which gets the whole folder and can compare the group with the mixer's;
        // the library load is given just sounds.json.
        const std::string& error = settings.Ok() ? sounds.Error() : settings.Error();
        EXPECT_FALSE(settings.Ok() && sounds.Ok());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(AudioContentTest, ContentNamesItsSoundsAndMayLeaveThemOut) {
    AudioContentFolder folder(kGoodSettings,
                              SoundsFile(R"({"name": "Hit", "audioClips": ["Tick", "Tick"],
                                            "pitch": [0.9, 1.1]})"));
    engine::Result<SoundLibrary> sounds =
        SoundLibrary::Load(folder.Root() / "sounds" / "sounds.json");
    ASSERT_TRUE(sounds.Ok()) << sounds.Error();
    const SoundData* hit = sounds.Value().Find("Hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->volume, (engine::Vector2{1.0f, 1.0f})) << "the default range";
    EXPECT_EQ(hit->pitch, (engine::Vector2{0.9f, 1.1f}));
    SoundLibrary copy = sounds.Value();
    EXPECT_EQ(copy.Find("Hit"), hit) << "copies of the content share their sound data";

    engine::ContentReader tower = engine::ContentReader::FromText(
        R"({"snapSound": "Hit", "mergeSound": "Boom"})", "Tower.json");
    EXPECT_EQ(sounds.Value().Read(tower.Root(), "snapSound"), hit);
    EXPECT_EQ(sounds.Value().Read(tower.Root(), "trashSound"), nullptr);
    // This check has to come before mergeSound is read: an absent field gives null and leaves the
    // reader without an error, while an unknown name also gives null but is recorded as the
    // reader's error.
    EXPECT_TRUE(tower.Ok()) << "a thing without a sound is not an error";
    EXPECT_EQ(sounds.Value().Read(tower.Root(), "mergeSound"), nullptr);
    EXPECT_EQ(tower.Error(), "Tower.json: mergeSound names an unknown sound \"Boom\"");
}

// Peak of the clip played alone at `volume` and `pitch` through the voice mixer.
float RenderedPeak(std::shared_ptr<const engine::AudioClip> clip, float volume, float pitch) {
    engine::VoiceMixer mixer;
    mixer.Start(1, {std::move(clip), volume, pitch, false, -1});
    std::vector<float> buffer(512 * engine::VoiceMixer::kChannels);
    std::vector<engine::VoiceId> ended;
    float peak = 0.0f;
    // Runs until the mixer reports the voice as ended, so the whole clip is measured however long
    // the pitch makes it. The peak carries over from block to block, and fabs counts negative
    // swings too.
    while (ended.empty()) {
        mixer.Render(buffer.data(), 512);
        for (float sample : buffer) {
            peak = std::max(peak, std::fabs(sample));
        }
        mixer.CollectEnded(ended);
    }
    return peak;
}

TEST(AudioContentTest, EveryEffectOfTheGameIsAudibleAndLeavesHeadroomForOthers) {
    engine::AudioSystem audio;
    ASSERT_EQ(audio.LoadContent(kContent / "sounds" / "sounds.json"), "");
    engine::Result<SoundLibrary> sounds =
        SoundLibrary::Load(kContent / "sounds" / "sounds.json");
    ASSERT_TRUE(sounds.Ok()) << sounds.Error();
    // The file is opened again as plain JSON to walk its entry names. The count at the end then
    // shows that the library holds as many sounds as the file.
    engine::ContentReader file = engine::ContentReader::Open(kContent / "sounds" / "sounds.json");
    int checked = 0;
    for (const engine::ContentObject& entry : file.Root().ReadObjectArray("sounds")) {
        const std::string name = entry.ReadText("name");
        SCOPED_TRACE(name);
        const SoundData* data = sounds.Value().Find(name);
        ASSERT_NE(data, nullptr);
        for (const std::string& clipName : data->audioClips) {
            auto clip = audio.Clips().Find(clipName);
            ASSERT_NE(clip, nullptr) << clipName;
            // Loud enough to hear, yet alone it stays below the point where the mixer's limiter
            // starts to bend the sound, so a few effects at once still sound clean.
            for (float pitch : {data->pitch.x, data->pitch.y}) {
                // Takes the top of the volume range, the loudest a play can get, at both ends of
                // the pitch range: volume [0.8, 1] with pitch [0.9, 1.1] would give two renders,
                // both at volume 1.
                const float peak = RenderedPeak(clip, data->volume.y, pitch);
                EXPECT_GT(peak, 0.1f) << clipName << " at pitch " << pitch;
                EXPECT_LE(peak, engine::VoiceMixer::kLimiterKnee) << clipName;
            }
            EXPECT_LE(clip->Length(), 1.0f) << clipName << ": effects are short";
        }
        ++checked;
    }
    EXPECT_EQ(checked, sounds.Value().Count());
}

TEST(AudioContentTest, TheGameSceneStartsTheSoundServiceFromTheDesignersData) {
    engine::Result<GameContent> content = GameContent::Load(kContent);
    ASSERT_TRUE(content.Ok()) << content.Error();
    engine::Runtime runtime({.echoLog = false});
    ASSERT_EQ(runtime.Audio().LoadContent(kContent / "sounds" / "sounds.json"), "");
    engine::SpriteCatalog sprites;
    PastOnboarding::Mark(runtime.Prefs());
    SceneBuilder(runtime, content.Value(), sprites).BuildGameScene();

    AudioManager* manager = AudioManager::Instance();
    ASSERT_NE(manager, nullptr);
    std::vector<SoundPlayer*> players;
    // Idle players sit on inactive objects; passing true includes those in the search, and without
    // it the pool would look empty.
    manager->Object().GetComponentsInChildren(players, true);
    EXPECT_EQ(static_cast<int>(players.size()), content.Value().audio.soundPlayerPoolSize);

    manager->PlaySound(content.Value().sounds.Find("Click"));
    ASSERT_EQ(manager->ActiveSounds().size(), 1u);
    // The source has to be checked before stepping, because a finished play gives its player back
    // with the clip cleared.
    const engine::AudioSource& source = manager->ActiveSounds().front()->Source();
    EXPECT_EQ(source.Clip(), runtime.Audio().Clips().Find("Click"));
    EXPECT_EQ(source.OutputGroup(), content.Value().audio.sfxGroup);
    // A click lasts well under a tenth of a second; then its player is back in the pool.
    for (int frame = 0; frame < 8; ++frame) {
        runtime.Step(1.0f / 60.0f);
    }
    EXPECT_TRUE(manager->ActiveSounds().empty());
}

}  // namespace
