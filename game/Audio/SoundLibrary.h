// Every SoundData of the game by name, read once at start from the "sounds" list of
// content/sounds/sounds.json, so that the designer data of views, towers, drops and buttons can
// name their sounds. GameContent loads it; the scene builder and content loaders look sounds up.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "game/Audio/SoundData.h"

namespace engine {
class ContentObject;
}

class SoundLibrary {
public:
    // The sound of that name, or nullptr. The pointer stays valid while any copy of the library
    // lives, so the objects built from content may keep it.
    const SoundData* Find(std::string_view name) const;
    // For content that names a sound in `field`: the sound, nullptr when the field is absent (the
    // thing makes no sound), and an error on the content file for a name that is not here.
    const SoundData* Read(const engine::ContentObject& object, std::string_view field) const;
    int Count() const { return static_cast<int>(sounds_.size()); }

    // Reads the "sounds" list of the file. Each entry has a unique "name", "audioClips" naming
    // at least one clip of the file's "clips" list, and optional "volume" (within 0..1) and
    // "pitch" (above 0) ranges as [minimum, maximum].
    static engine::Result<SoundLibrary> Load(const std::filesystem::path& soundsFile);

private:
    // Shared, so that copies of the content hand out the same sound data.
    std::map<std::string, std::shared_ptr<const SoundData>, std::less<>> sounds_;
};
