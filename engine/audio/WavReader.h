// Reads a 16-bit PCM WAV file (mono or stereo, any sample rate) into a mono clip at the runtime's
// sample rate. The file is untrusted: every chunk is bounds-checked, and a damaged or unsupported
// file gives one error line naming the file and the fault, never a crash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Result.h"

namespace engine {

class WavReader {
public:
    // Longer clips are refused, so a lying header cannot make us allocate without bound.
    static constexpr double kMaxSeconds = 600.0;
    static constexpr uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;

    static Result<AudioClip> ReadFile(const std::filesystem::path& path, std::string name);
    // `fileName` names the source in error lines.
    static Result<AudioClip> Read(std::span<const uint8_t> bytes, std::string name,
                                         const std::string& fileName);
};

}  // namespace engine
