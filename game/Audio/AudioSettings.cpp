#include "game/Audio/AudioSettings.h"

#include "engine/audio/AudioMixer.h"
#include "engine/content/ContentReader.h"

engine::ContentResult<AudioSettings> AudioSettings::Load(
    const std::filesystem::path& contentDirectory) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "settings" / "AudioSettings.json");
    const engine::ContentObject root = reader.Root();
    AudioSettings settings;
    settings.soundPlayerPoolSize = root.ReadIntAtLeast("soundPlayerPoolSize", 1);
    settings.sfxGroup = root.ReadText("sfxGroup");
    if (!reader.Ok()) {
        return engine::ContentResult<AudioSettings>::Failure(reader.Error());
    }

    engine::ContentReader sounds =
        engine::ContentReader::Open(contentDirectory / "sounds" / "sounds.json");
    engine::AudioMixer mixer;
    mixer.Read(sounds.Root().ReadObject("mixer"));
    if (!sounds.Ok()) {
        return engine::ContentResult<AudioSettings>::Failure(sounds.Error());
    }
    if (mixer.FindGroup(settings.sfxGroup) < 0) {
        root.Fail("sfxGroup", "names no group of the mixer in sounds/sounds.json: \"" +
                                  settings.sfxGroup + "\"");
        return engine::ContentResult<AudioSettings>::Failure(reader.Error());
    }
    return engine::ContentResult<AudioSettings>::Success(std::move(settings));
}
