/*
 * Builds the table of sound effects from the content file and answers lookups by name. Load
 * gathers the clip names first, then checks each sound against them, with ReadRange vetting its
 * volume and pitch. Problems are recorded on the content object through Fail rather than returned,
 * and Load turns them into one failed Result at the end. Other loaders go through Read, which
 * reports a bad name in the same way.
 */
#include "game/Audio/SoundLibrary.h"

#include <set>

#include "engine/audio/VoiceMixer.h"
#include "engine/content/ContentReader.h"
#include "game/Tools/ContentLimits.h"

namespace {

// Reads an optional [minimum, maximum] range; a range out of `low`..`high`, or one whose minimum
// lies above its maximum, would draw values the designer did not mean.
engine::Vector2 ReadRange(const engine::ContentObject& entry, std::string_view field, float low,
                          float high, std::string_view bounds) {
    // An absent range means 1 to 1, so each draw gives exactly 1.
    if (!entry.Has(field)) {
        return {1.0f, 1.0f};
    }
    const engine::Vector2 range = entry.ReadVector2(field);
    if (entry.Failed()) {
        return range;
    }
    // Once the minimum is known not to exceed the maximum, one test at each end covers the whole
    // range. For volume, [0.9, 0.4] fails here, while [0.2, 1.5] passes and is then refused
    // because 1.5 is above 1.
    if (range.x > range.y) {
        entry.Fail(field, "minimum must not be above its maximum");
    } else if (range.x < low || range.y > high) {
        entry.Fail(field, "must stay within " + std::string(bounds));
    }
    return range;
}

}  // namespace

const SoundData* SoundLibrary::Find(std::string_view name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : it->second.get();
}

// A null result has two meanings: the field is absent, which is fine, or it could not be read or
// matched, which leaves an error on `object`. Callers tell them apart with Failed().
const SoundData* SoundLibrary::Read(const engine::ContentObject& object,
                                    std::string_view field) const {
    if (!object.Has(field)) {
        return nullptr;
    }
    const std::string name = object.ReadText(field);
    if (object.Failed()) {
        return nullptr;
    }
    const SoundData* sound = Find(name);
    if (sound == nullptr) {
        object.Fail(field, "names an unknown sound \"" + name + "\"");
    }
    return sound;
}

engine::Result<SoundLibrary> SoundLibrary::Load(const std::filesystem::path& soundsFile) {
    engine::ContentReader reader = engine::ContentReader::Open(soundsFile);
    const engine::ContentObject root = reader.Root();
    // Collected before any sound is read, so that a misspelt clip is refused at load instead of
    // being looked up in vain at play.
    std::set<std::string, std::less<>> clipNames;
    for (const engine::ContentObject& clip :
         root.ReadObjectArray("clips", {0, ContentLimits::kMaxSounds})) {
        clipNames.insert(clip.ReadText("name"));
    }

    SoundLibrary library;
    for (const engine::ContentObject& entry :
         root.ReadObjectArray("sounds", {0, ContentLimits::kMaxSounds})) {
        std::string name = entry.ReadText("name");
        auto sound = std::make_shared<SoundData>();
        sound->audioClips = entry.ReadTextArray("audioClips", {0, ContentLimits::kMaxListEntries});
        // Clamped by the audio source anyway; refused here so the data says what is heard.
        sound->volume = ReadRange(entry, "volume", 0.0f, 1.0f, "0 and 1");
        sound->pitch = ReadRange(entry, "pitch", engine::VoiceMixer::kMinPitch,
                                 engine::VoiceMixer::kMaxPitch, "0.05 and 8");
        // Leaves only the loop; the error is picked up by the reader check below, and the
        // half-filled library is dropped there.
        if (entry.Failed()) {
            break;
        }
        if (name.empty() || library.sounds_.contains(name)) {
            entry.Fail("name", name.empty() ? "must not be empty"
                                            : "\"" + name + "\" is used by another sound");
        } else if (sound->audioClips.empty()) {
            // A play would have no clip to choose from.
            entry.Fail("audioClips", "must name at least one clip");
        }
        for (const std::string& clip : sound->audioClips) {
            if (!clipNames.contains(clip)) {
                entry.Fail("audioClips", "names an unknown clip \"" + clip + "\"");
            }
        }
        if (entry.Failed()) {
            break;
        }
        // Moved in last, since the checks above still use both. From here on the sound is held as
        // const.
        library.sounds_.emplace(std::move(name), std::move(sound));
    }
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<SoundLibrary>::Success(std::move(library));
}
