// Every clip of the game by name, loaded once at start from the "clips" list of the sounds file:
// each entry is either synthesis parameters or a WAV file beside the sounds file. Sound data and
// music sources find their clips here.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthParams.h"

namespace engine {

class ContentObject;

class AudioClipLibrary {
public:
    // The clip of that name, or nullptr.
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    void Add(std::shared_ptr<const AudioClip> clip);
    int Count() const { return static_cast<int>(clips_.size()); }

    // Reads the "clips" array of `root`; WAV paths are relative to `folder`. The first problem
    // is recorded on the content file (a bad WAV file's own line included) and stops the read;
    // the clips before it are kept.
    void Read(const ContentObject& root, const std::filesystem::path& folder);

private:
    struct PendingSynthesis {
        std::string name;
        SynthParams params;
    };
    void ReadEntries(const ContentObject& root, const std::filesystem::path& folder,
                     std::vector<PendingSynthesis>& pending);
    // Synthesis is most of the start's work on sound: the clips are made on worker threads (each
    // is a pure function of its parameters, so they come out the same) and added in file order.
    void SynthesizeAll(std::vector<PendingSynthesis>& pending);

    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine
