/*
 * Builds WAV files in memory, byte by byte, and checks what WavReader makes of them. MakeWav
 * writes a valid file, and the damage tests patch copies of it with Find, SetU32 and Rename so
 * that each has one chosen fault. Good files must come back as mono samples at 44100 Hz; bad ones
 * must give an error that starts with the file name. Find locates a chunk's tag, its size follows
 * 4 bytes later and its contents after 8.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/WavReader.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Built as text first: GCC 12 misreports byte vectors that grow one push at a time.
void PutU32(std::string& b, uint32_t v) {
    // WAV numbers are little-endian, so the lowest byte goes first whatever the machine's own
    // order is.
    for (int i = 0; i < 4; ++i) {
        b += static_cast<char>(v >> (8 * i));
    }
}
void PutU16(std::string& b, uint16_t v) {
    b += static_cast<char>(v);
    b += static_cast<char>(v >> 8);
}

// A 16-bit PCM file with an extra chunk before the format, as editors often write.
Bytes MakeWav(int channels, int rate, const std::vector<int16_t>& samples) {
    std::string body = "WAVE";
    body += "LIST";
    // The size says 3 although 4 bytes follow: the padding byte is not counted, and a reader that
    // forgets to skip it looks for the next chunk one byte too early.
    PutU32(body, 3);
    body += std::string("abc\0", 4);  // odd size, padded
    body += "fmt ";
    PutU32(body, 16);
    // Format tag 1 is plain PCM. The fields after it are channels, sample rate, bytes per second,
    // bytes per frame and bits per sample.
    PutU16(body, 1);
    PutU16(body, static_cast<uint16_t>(channels));
    PutU32(body, static_cast<uint32_t>(rate));
    PutU32(body, static_cast<uint32_t>(rate * channels * 2));
    PutU16(body, static_cast<uint16_t>(channels * 2));
    PutU16(body, 16);
    body += "data";
    PutU32(body, static_cast<uint32_t>(samples.size() * 2));
    for (int16_t s : samples) {
        PutU16(body, static_cast<uint16_t>(s));
    }
    std::string file = "RIFF";
    // The RIFF size leaves out the tag and the size field itself, so it is the file length minus
    // 8.
    PutU32(file, static_cast<uint32_t>(body.size()));
    file += body;
    return Bytes(file.begin(), file.end());
}

// Searches plain bytes, not chunk by chunk, and gives b.size() when the tag is absent. The writers
// below use at(), so a missing tag then throws instead of writing outside the file.
size_t Find(const Bytes& b, const char* tag) {
    for (size_t i = 0; i + 4 <= b.size(); ++i) {
        if (std::memcmp(&b[i], tag, 4) == 0) {
            return i;
        }
    }
    return b.size();
}

// Replaces the four tag bytes in place, so the sizes and offsets around them stay valid.
void Rename(Bytes& b, const char* tag, const char* replacement) {
    const size_t at = Find(b, tag);
    for (size_t i = 0; i < 4; ++i) {
        b.at(at + i) = static_cast<uint8_t>(replacement[i]);
    }
}

void SetU32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
    }
}

engine::Result<engine::AudioClip> Read(const Bytes& bytes) {
    return engine::WavReader::Read(bytes, "clip", "test.wav");
}

TEST(AudioWavTest, MonoAtTheRuntimeRateReadsBackSampleForSample) {
    const std::vector<int16_t> samples{0, 16384, -16384, 32767, -32768, 8192};
    auto clip = Read(MakeWav(1, 44100, samples));
    ASSERT_TRUE(clip.Ok()) << clip.Error();
    ASSERT_EQ(clip.Value().SampleCount(), 6);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Dividing by 32768 maps -32768 to exactly -1 and keeps 32767 just below 1.
        EXPECT_FLOAT_EQ(clip.Value().Samples()[i], samples[i] / 32768.0f);
    }
    EXPECT_EQ(clip.Value().Name(), "clip");
}

TEST(AudioWavTest, StereoIsAveragedToMono) {
    // Four values are two frames: 0.5 and 0 average to 0.25, and -0.5 twice stays -0.5.
    auto clip = Read(MakeWav(2, 44100, {16384, 0, -16384, -16384}));
    ASSERT_TRUE(clip.Ok()) << clip.Error();
    ASSERT_EQ(clip.Value().SampleCount(), 2);
    EXPECT_FLOAT_EQ(clip.Value().Samples()[0], 0.25f);
    EXPECT_FLOAT_EQ(clip.Value().Samples()[1], -0.5f);
}

TEST(AudioWavTest, OtherRatesAreResampledKeepingTheDuration) {
    std::vector<int16_t> ramp(22050);
    for (size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = static_cast<int16_t>(i);
    }
    auto clip = Read(MakeWav(1, 22050, ramp));
    ASSERT_TRUE(clip.Ok()) << clip.Error();
    EXPECT_EQ(clip.Value().SampleCount(), 44100);
    EXPECT_NEAR(clip.Value().Length(), 1.0f, 1e-6f);
    // Between two source samples lies their average.
    EXPECT_FLOAT_EQ(clip.Value().Samples()[201], 100.5f / 32768.0f);

    auto down = Read(MakeWav(1, 48000, std::vector<int16_t>(48000, 1000)));
    ASSERT_TRUE(down.Ok()) << down.Error();
    // One second at 48000 Hz must remain one second, so 48000 samples become 44100.
    EXPECT_EQ(down.Value().SampleCount(), 44100);
}

TEST(AudioWavTest, DamagedFilesAreRefusedWithOneLine) {
    const Bytes good = MakeWav(1, 44100, {1, 2, 3, 4});
    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "is not a WAV file"});
    cases.push_back({"not riff", Bytes(good.begin() + 4, good.end()), "is not a WAV file"});
    {
        // The RIFF size still describes the whole file, so the missing 3 bytes are noticed there,
        // before the chunks matter.
        Bytes cut(good.begin(), good.end() - 3);
        cases.push_back({"truncated", cut, "is truncated"});
    }
    {
        // The RIFF size agrees with the cut file, but the data chunk still claims its old size.
        Bytes cut(good.begin(), good.end() - 4);
        SetU32(cut, 4, static_cast<uint32_t>(cut.size() - 8));
        cases.push_back({"data past the end", cut, "chunk \"data\" claims 8 bytes but only 4"});
    }
    {
        Bytes lying = good;
        // A size this close to 2^32 would wrap around if added to a 32-bit offset and could then
        // seem to fit.
        SetU32(lying, Find(lying, "LIST") + 4, 0xFFFFFFF0u);
        cases.push_back({"huge chunk", lying, "chunk \"LIST\" claims 4294967280 bytes"});
    }
    {
        Bytes lying = good;
        // Adding the 8 header bytes to this size in 32 bits would wrap to 7, less than the file's
        // real length.
        SetU32(lying, 4, 0xFFFFFFFFu);
        cases.push_back({"huge riff", lying, "is truncated"});
    }
    {
        Bytes small = good;
        SetU32(small, Find(small, "fmt ") + 4, 8);
        SetU32(small, 4, static_cast<uint32_t>(small.size() - 8));
        cases.push_back({"short fmt", small, "chunk \"fmt \" is 8 bytes"});
    }
    {
        Bytes eight = good;
        const size_t fmt = Find(eight, "fmt ") + 8;
        // Offset 14 in the format chunk holds the bits per sample; offsets 2 and 4, used below,
        // hold the channels and the sample rate.
        eight.at(fmt + 14) = 8;
        cases.push_back({"8-bit", eight, "only 16-bit PCM is read"});
    }
    {
        Bytes surround = good;
        const size_t fmt = Find(surround, "fmt ") + 8;
        surround.at(fmt + 2) = 6;
        cases.push_back({"six channels", surround, "only mono or stereo"});
    }
    {
        Bytes zero = good;
        const size_t fmt = Find(zero, "fmt ") + 8;
        SetU32(zero, fmt + 4, 0);
        cases.push_back({"zero rate", zero, "sample rate 0 Hz is out of range"});
    }
    {
        Bytes renamed = good;
        // An unknown chunk is skipped, not refused, so the fault reported is the missing data.
        Rename(renamed, "data", "junk");
        cases.push_back({"no data", renamed, "has no \"data\" chunk"});
    }
    {
        Bytes renamed = good;
        Rename(renamed, "fmt ", "junk");
        cases.push_back({"no fmt", renamed, "has no \"fmt \" chunk"});
    }
    cases.push_back({"no samples", MakeWav(1, 44100, {}), "has no samples"});
    {
        // Eleven minutes at 1000 Hz claimed honestly: refused before the clip is built.
        cases.push_back(
            {"too long", MakeWav(1, 1000, std::vector<int16_t>(660000)), "seconds long"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = Read(c.bytes);
        ASSERT_FALSE(clip.Ok());
        // The error must begin with the file name given to Read.
        EXPECT_EQ(clip.Error().rfind("test.wav: ", 0), 0u) << clip.Error();
        EXPECT_NE(clip.Error().find(c.error), std::string::npos) << clip.Error();
    }
}

TEST(AudioWavTest, EveryTruncationOfAGoodFileIsRefusedCleanly) {
    // The RIFF size is made to agree with each cut, so the chunk checks themselves are reached.
    const Bytes good = MakeWav(2, 22050, {1, 2, 3, 4, 5, 6, 7, 8});
    for (size_t size = 0; size < good.size(); ++size) {
        Bytes cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(size));
        // The size field occupies bytes 4 to 7, so a shorter cut has no room for it. Cuts at chunk
        // boundaries are covered too: 48 bytes end cleanly after the format, with no data chunk.
        if (size >= 8) {
            SetU32(cut, 4, static_cast<uint32_t>(size - 8));
        }
        EXPECT_FALSE(Read(cut).Ok()) << size;
    }
}

TEST(AudioWavTest, FilesAreReadFromDisk) {
    const auto path = std::filesystem::temp_directory_path() / "tierfall_audio_wav_test.wav";
    const Bytes bytes = MakeWav(1, 44100, {100, 200, 300});
    {
        // The inner scope closes the stream, so the bytes are on disk before ReadFile opens the
        // path.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    auto clip = engine::WavReader::ReadFile(path, "disk");
    // Removed before the assertions, so a failing one leaves no file behind, and the same path
    // then serves as the missing file.
    std::filesystem::remove(path);
    ASSERT_TRUE(clip.Ok()) << clip.Error();
    EXPECT_EQ(clip.Value().SampleCount(), 3);

    auto missing = engine::WavReader::ReadFile(path, "disk");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error().find("cannot be opened"), std::string::npos);
}

}  // namespace
