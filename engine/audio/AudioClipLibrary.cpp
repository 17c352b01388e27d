/*
 * Fills the clip map from the sounds file in two passes. The first walks the entries in file
 * order, loads WAV clips at once and sets synthesis entries aside; the second makes those on
 * several threads and then adds them from the calling thread, so the map itself needs no lock. An
 * error ends the first pass, but the entries already set aside are still synthesised.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/audio/SoundSynthesizer.h"
#include "engine/audio/SynthReader.h"
#include "engine/audio/WavReader.h"
#include "engine/content/ContentObject.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

// The clip must not be null. A clip already stored under the name is replaced, while anyone
// holding the old one keeps it alive.
void AudioClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
    std::string name = clip->Name();
    clips_[std::move(name)] = std::move(clip);
}

void AudioClipLibrary::Read(const ContentObject& root, const std::filesystem::path& folder) {
    std::vector<PendingSynthesis> pending;
    ReadEntries(root, folder, pending);
    SynthesizeAll(pending);
}

void AudioClipLibrary::ReadEntries(const ContentObject& root, const std::filesystem::path& folder,
                                   std::vector<PendingSynthesis>& pending) {
    // Synthesis entries reach the map after the whole list is read, so a duplicate name has to be
    // looked for here as well.
    auto isPending = [&pending](const std::string& name) {
        return std::any_of(pending.begin(), pending.end(),
                           [&name](const PendingSynthesis& p) { return p.name == name; });
    };
    for (const ContentObject& entry : root.ReadObjectArray("clips")) {
        std::string name = entry.ReadText("name");
        if (entry.Failed()) {
            return;
        }
        if (name.empty() || clips_.contains(name) || isPending(name)) {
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
        pending.push_back({std::move(name), params});
    }
}

void AudioClipLibrary::SynthesizeAll(std::vector<PendingSynthesis>& pending) {
    constexpr unsigned kMostWorkers = 8;
    // The thread count may be reported as 0, hence the lower bound of 1. Three clips on a
    // 16-thread machine give min(3, 8) = 3 workers: two helpers and the calling thread.
    const auto workers = static_cast<unsigned>(std::min<size_t>(
        pending.size(), std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers)));
    std::vector<std::shared_ptr<const AudioClip>> made(pending.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each index is handed out once, so no two threads touch the same element of pending or
        // made.
        for (size_t i = next++; i < pending.size(); i = next++) {
            made[i] = std::make_shared<const AudioClip>(
                SoundSynthesizer::Synthesize(std::move(pending[i].name), pending[i].params));
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned w = 1; w < workers; ++w) {
        helpers.emplace_back(work);
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    for (auto& clip : made) {
        Add(std::move(clip));
    }
}

}  // namespace engine
