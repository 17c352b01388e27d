/*
 * Checks how a song text turns into timed notes and then into a looping clip. SongText wraps the
 * sections and order of a test in fixed settings, Read parses the result through a ContentReader,
 * and Loaded carries the song together with the reader's error. The tests of good songs assert an
 * empty error before they look at notes or samples, because a song that failed to load would make
 * the later checks meaningless. Faulty songs are rows of a table run by one parameterized test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/Song.h"
#include "engine/content/ContentReader.h"
#include "tests/support/CaseNames.h"

namespace {

using engine::AudioClip;
using engine::Song;

// One sine instrument; `sections` and `order` complete the file.
std::string SongText(const std::string& sections, const std::string& order) {
    // At 120 beats a minute a beat lasts 0.5 s and a bar of four beats 2 s; the lengths expected
    // below rest on this. The envelope has no attack, decay or release, so a note starts and stops
    // at full level and the gaps between notes can be compared with exact zero.
    return R"({"tempo": 120, "beatsPerBar": 4, "volume": 0.5,
               "instruments": [{"name": "tone", "wave": "sine", "volume": 1,
                                "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}}],
               "sections": )" +
           sections + R"(, "order": )" + order + "}";
}

struct Loaded {
    Song song;
    std::string error;
};

Loaded Read(const std::string& text) {
    engine::ContentReader reader = engine::ContentReader::FromText(text, "song.json");
    Song song = Song::Read(reader.Root());
    // The error is taken after Song::Read has run, since reading the fields is what brings faults
    // such as an unknown note to light.
    return {std::move(song), reader.Error()};
}

TEST(SongTest, NoteNamesGiveEqualTemperedFrequencies) {
    EXPECT_FLOAT_EQ(Song::FrequencyOf("A4"), 440.0f);
    EXPECT_FLOAT_EQ(Song::FrequencyOf("A3"), 220.0f);
    // C4 lies nine semitones below A4, so 440 * 2^(-9/12) gives 261.626; F#3 lies fifteen below,
    // which gives 184.997.
    EXPECT_NEAR(Song::FrequencyOf("C4"), 261.626f, 0.01f);
    EXPECT_NEAR(Song::FrequencyOf("F#3"), 184.997f, 0.01f);
    EXPECT_FLOAT_EQ(Song::FrequencyOf("Bb3"), Song::FrequencyOf("A#3"));
    // A name that cannot be read answers 0, a frequency no note has. The list covers an empty
    // name, a letter past G, a missing octave, a stray character and an octave of two digits.
    for (const char* bad : {"", "H4", "C", "C#", "Cx4", "C44", "c-1"}) {
        EXPECT_EQ(Song::FrequencyOf(bad), 0.0f) << bad;
    }
}

TEST(SongTest, SectionsPlayTheirChordsInTheOrderGiven) {
    // Two sections of one bar each, played A B A: the root part sounds each bar's lowest tone on
    // beats 0 and 2, the arpeggio walks the chord and climbs an octave past its top.
    const Loaded loaded = Read(SongText(
        R"([{"name": "A", "chords": ["E4 C4 G4"], "parts": [
              {"instrument": "tone", "play": "root", "beats": [0, 2], "length": 1, "octave": -1}]},
            {"name": "B", "chords": ["A3 C4 E4"], "parts": [
              {"instrument": "tone", "play": "arpeggio", "step": 1, "length": 1,
               "pattern": [0, 1, 2, 3]}]}])",
        R"(["A", "B", "A"])"));
    ASSERT_EQ(loaded.error, "");
    const Song& song = loaded.song;
    EXPECT_DOUBLE_EQ(song.Seconds(), 12 * 0.5);
    ASSERT_EQ(song.Notes().size(), 8u);
    const float c3 = Song::FrequencyOf("C3");
    // Section A gives two notes a bar and B four, so A B A gives 2 + 4 + 2 = 8. The bars start at
    // beats 0, 4 and 8, which puts the last root notes on 8 and 10. C4 is the lowest tone of E4 C4
    // G4 although it is written second, and octave -1 makes it C3. Pattern index 3 runs past the
    // three tones of A3 C4 E4 and wraps to A3 an octave up, A4.
    const double beats[] = {0, 2, 4, 5, 6, 7, 8, 10};
    const float frequencies[] = {c3,
                                 c3,
                                 Song::FrequencyOf("A3"),
                                 Song::FrequencyOf("C4"),
                                 Song::FrequencyOf("E4"),
                                 Song::FrequencyOf("A4"),
                                 c3,
                                 c3};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(song.Notes()[i].beat, beats[i]) << i;
        EXPECT_NEAR(song.Notes()[i].frequency, frequencies[i], 0.01f) << i;
    }
}

TEST(SongTest, RendersTheSongLengthWithTheLoudestPeakAtItsVolumeAndNoSeam) {
    // One held note from beat 3 for two beats: it rings past the end of the one-bar song, so
    // its second half sounds at the start of the loop.
    const Loaded loaded = Read(SongText(
        R"([{"name": "A", "chords": ["A4"], "parts": [
              {"instrument": "tone", "play": "melody",
               "notes": [{"bar": 0, "beat": 3, "beats": 2, "note": "A4"}]}]}])",
        R"(["A"])"));
    ASSERT_EQ(loaded.error, "");
    const AudioClip clip = loaded.song.Render("Loop");
    // The clip is one bar, 2 s, long although the note ends on beat 5, at 2.5 s; the extra half
    // second must not lengthen it.
    ASSERT_EQ(clip.SampleCount(), AudioClip::kSampleRate * 2);
    float peak = 0.0f;
    for (float sample : clip.Samples()) {
        peak = std::max(peak, std::fabs(sample));
    }
    EXPECT_NEAR(peak, 0.5f, 1e-4f);
    // Answers the largest absolute sample from the first time up to, but not including, the
    // second.
    auto loudness = [&](double fromSeconds, double toSeconds) {
        float most = 0.0f;
        for (int i = static_cast<int>(fromSeconds * AudioClip::kSampleRate);
             i < static_cast<int>(toSeconds * AudioClip::kSampleRate); ++i) {
            most = std::max(most, std::fabs(clip.Samples()[static_cast<size_t>(i)]));
        }
        return most;
    };
    // The note starts at 1.5 s and lasts 1 s, so it fills 1.5 to 2.0 and wraps into 0.0 to 0.5.
    // The windows keep 0.05 s away from the edges at 0.5 and 1.5, so rounding there cannot decide
    // the result.
    EXPECT_GT(loudness(0.0, 0.45), 0.4f);   // the wrapped half
    EXPECT_EQ(loudness(0.55, 1.45), 0.0f);  // silence between
    EXPECT_GT(loudness(1.55, 2.0), 0.4f);   // the note's start
}

struct BadSong {
    const char* sections;
    const char* order;
    // A fragment to be found in the message, not the whole of it.
    const char* error;
};
std::string Describe(const BadSong& c) {
    return c.error;
}
// GoogleTest finds this through the argument's namespace, so it has to stay in the same namespace
// as BadSong.
void PrintTo(const BadSong& c, std::ostream* os) {
    *os << Describe(c);
}

class SongErrorTest : public ::testing::TestWithParam<BadSong> {};

TEST_P(SongErrorTest, ABadSongStopsLoadingWithOneLineNamingTheField) {
    const Loaded loaded = Read(SongText(GetParam().sections, GetParam().order));
    EXPECT_NE(loaded.error.find("song.json: "), std::string::npos) << loaded.error;
    EXPECT_NE(loaded.error.find(GetParam().error), std::string::npos) << loaded.error;
}

// The beat row uses 4 because a bar of four beats runs from 0 to just below 4, which makes it the
// first whole beat outside.
INSTANTIATE_TEST_SUITE_P(
    Files, SongErrorTest,
    ::testing::Values(BadSong{R"([{"name": "A", "chords": ["C4 H4"], "parts": []}])", R"(["A"])",
                              "\"H4\", which is not a note"},
                      BadSong{R"([{"name": "A", "chords": ["C4"], "parts": [
                     {"instrument": "drum", "play": "chord"}]}])",
                              R"(["A"])", "\"drum\", which is not an instrument"},
                      BadSong{R"([{"name": "A", "chords": ["C4"], "parts": [
                     {"instrument": "tone", "play": "strum"}]}])",
                              R"(["A"])", "must be chord, root, arpeggio, melody or pulse"},
                      BadSong{R"([{"name": "A", "chords": ["C4"], "parts": []}])", R"(["B"])",
                              "\"B\", which is not a section"},
                      BadSong{R"([{"name": "A", "chords": ["C4"], "parts": [
                     {"instrument": "tone", "play": "root", "beats": [4], "length": 1}]}])",
                              R"(["A"])", "must lie within the bar"},
                      BadSong{R"([{"name": "A", "chords": [], "parts": []}])", R"(["A"])",
                              "at least one bar"}),
    test_support::CaseName());

}  // namespace
