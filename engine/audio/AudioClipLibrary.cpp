#include "engine/audio/AudioClipLibrary.h"

#include "engine/audio/SoundSynthesizer.h"
#include "engine/audio/SynthReader.h"
#include "engine/audio/WavReader.h"
#include "engine/content/ContentObject.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

void AudioClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
    std::string name = clip->Name();
    clips_[std::move(name)] = std::move(clip);
}

void AudioClipLibrary::Read(const ContentObject& root, const std::filesystem::path& folder) {
    for (const ContentObject& entry : root.ReadObjectArray("clips")) {
        std::string name = entry.ReadText("name");
        if (entry.Failed()) {
            return;
        }
        if (name.empty() || clips_.contains(name)) {
            entry.Fail("name", name.empty() ? "must not be empty"
                                            : "\"" + name + "\" is used by another clip");
            return;
        }
        if (entry.Has("file")) {
            const std::string file = entry.ReadText("file");
            Result<AudioClip> clip = WavReader::ReadFile(folder / file, name);
            if (!clip.Ok()) {
                entry.Fail("file", "cannot be used: " + clip.Error());
                return;
            }
            Add(std::make_shared<const AudioClip>(std::move(clip.Value())));
            continue;
        }
        const SynthParams params = ReadSynthParams(entry);
        if (entry.Failed()) {
            return;
        }
        Add(std::make_shared<const AudioClip>(SoundSynthesizer::Synthesize(name, params)));
    }
}

}  // namespace engine
