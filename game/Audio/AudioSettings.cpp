/*
 * Builds the sound settings in stages and returns at the first one that fails. The settings file
 * is read first, then the mixer's groups are loaded to check the group names against them, and the
 * song is loaded last. The mixer here serves only that check and is dropped on return.
 */
#include "game/Audio/AudioSettings.h"

#include "engine/audio/AudioMixer.h"
#include "engine/content/ContentReader.h"
#include "game/Tools/ContentLimits.h"

engine::Result<AudioSettings> AudioSettings::Load(const std::filesystem::path& contentDirectory) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "settings" / "AudioSettings.json");
    const engine::ContentObject root = reader.Root();
    AudioSettings settings;
    settings.soundPlayerPoolSize =
        root.ReadInt("soundPlayerPoolSize", {1, ContentLimits::kMaxSoundPlayers});
    settings.sfxGroup = root.ReadText("sfxGroup");
    // A game without "music" plays its effects alone.
    const bool hasMusic = root.Has("music");
    std::string songFile;
    if (hasMusic) {
        const engine::ContentObject music = root.ReadObject("music");
        songFile = music.ReadText("song");
        settings.music.group = music.ReadText("group");
        settings.music.fadeInSeconds = music.ReadFloat("fadeInSeconds", {0.0f, 60.0f});
        settings.music.unfocusedVolume = music.ReadFloat("unfocusedVolume", {0.0f, 1.0f});
        settings.music.focusFadeSeconds = music.ReadFloat("focusFadeSeconds", {0.0f, 60.0f});
    }
    // The read calls above return no status of their own; their errors gather in the reader and
    // are checked once here, before the values are used.
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }

    engine::ContentReader sounds =
        engine::ContentReader::Open(contentDirectory / "sounds" / "sounds.json");
    engine::AudioMixer mixer;
    mixer.Read(sounds.Root().ReadObject("mixer"));
    if (!sounds.Ok()) {
        return engine::Fail(sounds.Error());
    }
    // Returns true when the group is missing. The failure is recorded through root, so the caller
    // finds the message in reader.Error(), not in the sounds reader.
    auto missingGroup = [&](std::string_view field, const std::string& group) {
        if (mixer.FindGroup(group) >= 0) {
            return false;
        }
        root.Fail(field, "names no group of the mixer in sounds/sounds.json: \"" + group + "\"");
        return true;
    };
    // The music group is checked only when there is music; without it the name is empty and was
    // never read.
    if (missingGroup("sfxGroup", settings.sfxGroup) ||
        (hasMusic && missingGroup("music.group", settings.music.group))) {
        return engine::Fail(reader.Error());
    }
    if (!hasMusic) {
        return engine::Result<AudioSettings>::Success(std::move(settings));
    }
    engine::Result<engine::Song> song = engine::Song::Load(contentDirectory / "sounds" / songFile);
    if (!song.Ok()) {
        return engine::Fail(song.Error());
    }
    // The song is held by shared pointer to const, so copies of the settings share one song
    // instead of duplicating it.
    settings.music.song = std::make_shared<const engine::Song>(std::move(song.Value()));
    return engine::Result<AudioSettings>::Success(std::move(settings));
}
