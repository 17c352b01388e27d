/*
 * Turns the bytes of a RIFF/WAVE file into a mono float clip at the runtime's sample rate.
 * ReadFile checks the size, loads the whole file and passes it to Read, which walks the chunks
 * once and remembers the format and a view of the sample data. Decoding waits until the walk is
 * over, so the two chunks may come in either order. The small byte helpers do no bounds checks of
 * their own; their callers must compare sizes first. Each fault returns at once with an error
 * prefixed by the file name.
 */
#include "engine/audio/WavReader.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

namespace engine {

namespace {

using Loaded = Result<AudioClip>;

// Little-endian, and needs at + 3 inside the span. Each byte is widened to unsigned before its
// shift, since a promoted int shifted by 24 could reach the sign bit. Bytes 44 AC 00 00 (hex) give
// 0xAC44, which is 44100.
uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

uint16_t ReadU16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Compares exactly four bytes, so `tag` needs at least four characters and the span four bytes
// from `at`.
bool TagIs(std::span<const uint8_t> bytes, size_t at, const char* tag) {
    for (size_t i = 0; i < 4; ++i) {
        if (bytes[at + i] != static_cast<uint8_t>(tag[i])) {
            return false;
        }
    }
    return true;
}

std::string TagText(std::span<const uint8_t> bytes, size_t at) {
    std::string tag;
    for (size_t i = 0; i < 4; ++i) {
        const char c = static_cast<char>(bytes[at + i]);
        // Bytes from 128 up become '?' whether char is signed (they are negative) or unsigned
        // (they are above 126). A replaced byte can't produce a false "fmt " or "data" match, as
        // neither contains '?'.
        tag += (c >= 32 && c < 127) ? c : '?';
    }
    return tag;
}

struct Format {
    int channels = 0;
    int sampleRate = 0;
};

// Mono samples at the file's rate, the channels averaged.
std::vector<float> DecodeFrames(std::span<const uint8_t> data, int channels) {
    // Two bytes per 16-bit sample. `channels` must not be zero, or the next line divides by zero;
    // Read lets only 1 or 2 through.
    const size_t frameBytes = static_cast<size_t>(channels) * 2;
    // Integer division drops an incomplete last frame: 10 bytes of stereo give 2 frames and leave
    // 2 bytes unread.
    const size_t frames = data.size() / frameBytes;
    std::vector<float> mono(frames);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) {
            // The cast to int16_t restores the sign, so 0xFFFF becomes -1; dividing by 32768 then
            // maps -32768 to exactly -1.0 and 32767 to just under 1.0.
            const auto raw = static_cast<int16_t>(ReadU16(data, f * frameBytes + c * 2));
            sum += static_cast<float>(raw) / 32768.0f;
        }
        mono[f] = sum / static_cast<float>(channels);
    }
    return mono;
}

// Linear interpolation to the runtime's rate; the length scales with the rate ratio.
std::vector<float> Resample(const std::vector<float>& in, int fromRate) {
    if (fromRate == AudioClip::kSampleRate) {
        return in;
    }
    // Source samples per output sample. A file at half the runtime's rate has ratio 0.5, so 100
    // samples become 200.
    const double ratio = static_cast<double>(fromRate) / AudioClip::kSampleRate;
    const auto outCount = static_cast<size_t>(
        std::max<long long>(1, std::llround(static_cast<double>(in.size()) / ratio)));
    std::vector<float> out(outCount);
    for (size_t i = 0; i < outCount; ++i) {
        const double at = static_cast<double>(i) * ratio;
        const auto index = static_cast<size_t>(at);
        const float frac = static_cast<float>(at - static_cast<double>(index));
        // Both indices are clamped so the tail holds the last sample: two inputs at ratio 0.5 give
        // positions 0, 0.5, 1 and 1.5, and the last blends in[1] with itself. `in` must not be
        // empty, because size() - 1 would wrap; Read refuses clips without frames.
        const float a = in[std::min(index, in.size() - 1)];
        const float b = in[std::min(index + 1, in.size() - 1)];
        out[i] = a + (b - a) * frac;
    }
    return out;
}

}  // namespace

Result<AudioClip> WavReader::ReadFile(const std::filesystem::path& path, std::string name) {
    const std::string fileName = path.string();
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return engine::Fail(fileName + ": cannot be opened (" + error.message() + ")");
    }
    // Tested before the buffer is allocated, so the limit also bounds memory use.
    if (size > kMaxFileBytes) {
        return engine::Fail(fileName + ": is " + std::to_string(size) +
                               " bytes, larger than a sound file may be");
    }
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A file that did not open or turns out shorter than its reported size fails here too, since a
    // short read sets the stream's fail bit.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return engine::Fail(fileName + ": cannot be read");
    }
    return Read(bytes, std::move(name), fileName);
}

Result<AudioClip> WavReader::Read(std::span<const uint8_t> bytes, std::string name,
                                         const std::string& fileName) {
    auto fail = [&fileName](const std::string& problem) {
        return engine::Fail(fileName + ": " + problem);
    };
    // The length test comes first and short-circuits, which keeps both tag comparisons inside the
    // span.
    if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) {
        return fail("is not a WAV file (no RIFF/WAVE header)");
    }
    // The stored size leaves out the first 8 bytes. It is held in 64 bits so that adding them back
    // can't wrap, even for 0xFFFFFFFF.
    const uint64_t riffSize = ReadU32(bytes, 4);
    if (riffSize + 8 > bytes.size()) {
        return fail("is truncated: its header claims " + std::to_string(riffSize + 8) +
                    " bytes but the file has " + std::to_string(bytes.size()));
    }
    // Everything after the RIFF size is ignored.
    const size_t end = static_cast<size_t>(riffSize + 8);

    // Empty optionals tell an absent chunk from a present one. If a chunk is repeated, the last
    // one wins.
    std::optional<Format> format;
    std::optional<std::span<const uint8_t>> data;
    size_t at = 12;
    // `at` can finish at end + 1 when the final pad byte is absent, so the test is "less than",
    // not "not equal". Each pass advances at least 8 bytes, so even zero-sized chunks can't stall
    // the loop.
    while (at < end) {
        if (end - at < 8) {
            return fail("is truncated inside a chunk header at byte " + std::to_string(at));
        }
        const std::string tag = TagText(bytes, at);
        const uint64_t size = ReadU32(bytes, at + 4);
        const size_t body = at + 8;
        // Compares with what is left instead of adding first, so no sum can overflow.
        if (size > end - body) {
            return fail("chunk \"" + tag + "\" claims " + std::to_string(size) +
                        " bytes but only " + std::to_string(end - body) + " remain");
        }
        const std::span<const uint8_t> chunk = bytes.subspan(body, static_cast<size_t>(size));
        if (tag == "fmt ") {
            if (chunk.size() < 16) {
                return fail("chunk \"fmt \" is " + std::to_string(chunk.size()) +
                            " bytes, at least 16 are needed");
            }
            const uint16_t encoding = ReadU16(chunk, 0);
            const uint16_t channels = ReadU16(chunk, 2);
            const uint32_t rate = ReadU32(chunk, 4);
            const uint16_t blockAlign = ReadU16(chunk, 12);
            const uint16_t bits = ReadU16(chunk, 14);
            if (encoding != 1 || bits != 16) {
                return fail("only 16-bit PCM is read, got encoding " + std::to_string(encoding) +
                            " with " + std::to_string(bits) + " bits");
            }
            if (channels != 1 && channels != 2) {
                return fail("only mono or stereo is read, got " + std::to_string(channels) +
                            " channels");
            }
            if (rate < 1000 || rate > 384000) {
                return fail("sample rate " + std::to_string(rate) + " Hz is out of range");
            }
            // DecodeFrames derives its own stride from the channel count, so the declared one must
            // agree: 2 for mono, 4 for stereo.
            if (blockAlign != channels * 2) {
                return fail("block size " + std::to_string(blockAlign) + " does not fit " +
                            std::to_string(channels) + " channels of 16 bits");
            }
            format = Format{channels, static_cast<int>(rate)};
        } else if (tag == "data") {
            data = chunk;
        }
        // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
        at = body + static_cast<size_t>(size) + (size & 1);
    }
    if (!format) {
        return fail("has no \"fmt \" chunk");
    }
    if (!data) {
        return fail("has no \"data\" chunk");
    }
    // Counts whole frames just as DecodeFrames does; a non-zero count here is what guarantees
    // Resample a non-empty input.
    const size_t frames = data->size() / (static_cast<size_t>(format->channels) * 2);
    if (frames == 0) {
        return fail("has no samples");
    }
    const double seconds = static_cast<double>(frames) / format->sampleRate;
    if (seconds > kMaxSeconds) {
        return fail("is " + std::to_string(static_cast<long long>(seconds)) +
                    " seconds long, sounds may last at most " +
                    std::to_string(static_cast<int>(kMaxSeconds)));
    }
    std::vector<float> samples =
        Resample(DecodeFrames(*data, format->channels), format->sampleRate);
    return Loaded::Success(AudioClip(std::move(name), std::move(samples)));
}

}  // namespace engine
