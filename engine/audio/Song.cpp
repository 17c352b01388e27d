/*
 * Turns a song file into one looping clip. Reading goes from instruments to sections and then to
 * the order list, which lays the sections end to end and expands their parts into a flat list of
 * notes, timed in beats. Rendering synthesises each note with its instrument, adds it into a
 * buffer as long as the song, and scales the sum to the song's volume. Problems are recorded on
 * the content object and checked between the stages, because later stages rely on what earlier
 * ones found.
 */
#include "engine/audio/Song.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "engine/audio/SoundSynthesizer.h"
#include "engine/audio/SynthReader.h"
#include "engine/content/ContentObject.h"
#include "engine/content/ContentReader.h"

namespace engine {

namespace {

// The song is rendered whole before it plays, so its size is bounded: at most this many
// instruments, sections, parts and section plays, bars in a section, beats in a bar and written
// notes in a part.
constexpr int kMaxEntries = 64;
constexpr int kMaxBarsPerSection = 64;
constexpr int kMaxBeatsPerBar = 16;
constexpr int kMaxNotesPerPart = 4096;

// Bounds that keep a song a background loop: at most ten minutes of audio once rendered, and no
// part so dense that loading it takes noticeable time.
constexpr double kMaxSeconds = 600.0;
constexpr int kMaxNotes = 20000;

// The parts stay as content objects and are expanded each time the section is played, since their
// notes depend on where it starts.
struct Section {
    std::vector<std::vector<float>> chords;  // one chord (frequencies, low to high) per bar
    std::vector<ContentObject> parts;
};

// Each octave doubles or halves the frequency: 220 becomes 440 for 1 and 110 for -1.
float Shifted(float frequency, int octaves) {
    return frequency * std::exp2(static_cast<float>(octaves));
}

// The chord tone at `index`, climbing an octave for every pass beyond the chord's size.
float ChordTone(const std::vector<float>& chord, int index) {
    const int size = static_cast<int>(chord.size());
    // Division is rounded down for negative indexes too, so the remainder stays inside the chord.
    // With three tones, index 4 is octave 1, tone 1, and index -1 is octave -1, tone 2: the top
    // tone an octave lower. The chord must not be empty.
    const int octave = index >= 0 ? index / size : -((size - 1 - index) / size);
    return Shifted(chord[static_cast<size_t>(index - octave * size)], octave);
}

// Writes into the caller's instrument and note lists, which must outlive it, as must the root. The
// public methods are called in the order they stand: sections are expanded in Arrange, which needs
// the instrument names and the sections by then.
class SongReader {
public:
    SongReader(const ContentObject& root, std::vector<SynthParams>& instruments,
               std::vector<Song::Note>& notes)
        : root_(root), instruments_(instruments), notes_(notes) {}

    // Returns the number of instruments, or 0 after an error, and the caller stops on 0.
    int ReadInstruments() {
        for (const ContentObject& entry : root_.ReadObjectArray("instruments", {0, kMaxEntries})) {
            const std::string name = entry.ReadText("name");
            if (entry.Failed()) {
                return 0;
            }
            if (instrumentIndex_.contains(name)) {
                entry.Fail("name", "\"" + name + "\" is used by another instrument");
                return 0;
            }
            SynthParams voice;
            // The entry describes the sound of the voice; pitch and duration are set for each note
            // in Render.
            ReadSynthVoice(entry, voice);
            instrumentIndex_[name] = static_cast<int>(instruments_.size());
            instruments_.push_back(voice);
        }
        return static_cast<int>(instruments_.size());
    }

    void ReadSections() {
        for (const ContentObject& entry : root_.ReadObjectArray("sections", {0, kMaxEntries})) {
            const std::string name = entry.ReadText("name");
            Section section;
            for (const std::string& chord :
                 entry.ReadTextArray("chords", {0, kMaxBarsPerSection})) {
                // A chord that cannot be read still takes up its bar with a placeholder, so no bar
                // is left without a tone.
                section.chords.push_back(ReadChord(entry, chord));
            }
            if (section.chords.empty()) {
                entry.Fail("chords", "must hold at least one bar");
            }
            section.parts = entry.ReadObjectArray("parts", {0, kMaxEntries});
            if (entry.Failed()) {
                return;
            }
            sections_[name] = std::move(section);
        }
    }

    // Lays the sections out in the order given; returns the song's length in beats.
    double Arrange(int beatsPerBar) {
        double start = 0.0;
        for (const std::string& name : root_.ReadTextArray("order", {0, kMaxEntries})) {
            // A section may be named several times, and its parts are expanded anew at each place.
            auto found = sections_.find(name);
            if (found == sections_.end()) {
                root_.Fail("order", "names \"" + name + "\", which is not a section");
                return 0.0;
            }
            for (const ContentObject& part : found->second.parts) {
                Play(part, found->second, start, beatsPerBar);
                // Play returns nothing, so its errors are picked up from the root after every
                // part.
                if (root_.Failed()) {
                    return 0.0;
                }
            }
            // Four bars of four beats move the start of the next section on by 16 beats.
            start += static_cast<double>(found->second.chords.size() * beatsPerBar);
        }
        if (start <= 0.0) {
            root_.Fail("order", "must name at least one section");
        }
        return start;
    }

private:
    // Reads one bar's notes, separated by spaces; extra spaces are skipped. The result always
    // holds at least one value, even after an error.
    std::vector<float> ReadChord(const ContentObject& entry, const std::string& text) {
        std::vector<float> chord;
        size_t at = 0;
        while (at < text.size()) {
            // After the last note find returns npos, which min turns into the end of the text.
            const size_t end = std::min(text.find(' ', at), text.size());
            if (end > at) {
                const std::string note = text.substr(at, end - at);
                const float frequency = Song::FrequencyOf(note);
                if (frequency <= 0.0f) {
                    entry.Fail("chords",
                               "holds \"" + note + "\", which is not a note like C4 or F#3");
                    return {0.0f};
                }
                chord.push_back(frequency);
            }
            at = end + 1;
        }
        if (chord.empty()) {
            entry.Fail("chords", "holds an empty bar");
            return {0.0f};
        }
        // Sorting makes the front the lowest note, which the "root" part plays, and lets arpeggio
        // indexes climb in pitch whatever order the notes were written in.
        std::sort(chord.begin(), chord.end());
        return chord;
    }

    void Add(const ContentObject& part, int instrument, double beat, double beats,
             float frequency) {
        // The limit counts notes over the whole song, so a section that is played again uses it up
        // again.
        if (static_cast<int>(notes_.size()) >= kMaxNotes) {
            part.Fail("instrument",
                      "brings the song above " + std::to_string(kMaxNotes) + " notes");
            return;
        }
        notes_.push_back({beat, beats, frequency, instrument});
    }

    // Beats of the bar at which a part plays, each within the bar.
    std::vector<float> ReadBeats(const ContentObject& part, int beatsPerBar) {
        std::vector<float> beats = part.ReadFloatArray("beats");
        for (float beat : beats) {
            // In a bar of four beats, 3.5 is allowed and 4 is not, as that is beat 0 of the next
            // bar. The list is returned even after an error, and Arrange stops once the part is
            // done.
            if (beat < 0.0f || beat >= static_cast<float>(beatsPerBar)) {
                part.Fail("beats", "must lie within the bar, from 0 to below " +
                                       std::to_string(beatsPerBar));
            }
        }
        return beats;
    }

    // Expands one part for one playing of its section. Bar b begins at start + b * beatsPerBar,
    // and all times and lengths are in beats. Each style reads its own fields, so a field of
    // another style is not looked at.
    void Play(const ContentObject& part, const Section& section, double start, int beatsPerBar) {
        const std::string instrumentName = part.ReadText("instrument");
        auto instrument = instrumentIndex_.find(instrumentName);
        if (instrument == instrumentIndex_.end()) {
            part.Fail("instrument", "names \"" + instrumentName + "\", which is not an instrument");
            return;
        }
        const int voice = instrument->second;
        const std::string play = part.ReadText("play");
        const int octave = part.Has("octave") ? part.ReadInt("octave") : 0;
        if (octave < -4 || octave > 4) {
            part.Fail("octave", "must lie within four octaves, got " + std::to_string(octave));
            return;
        }
        const double bar = static_cast<double>(beatsPerBar);
        if (play == "chord") {
            for (size_t b = 0; b < section.chords.size(); ++b) {
                for (float tone : section.chords[b]) {
                    // Every tone of the chord is held for the full bar: three tones over four bars
                    // make twelve notes.
                    Add(part, voice, start + b * bar, bar, Shifted(tone, octave));
                }
            }
        } else if (play == "root") {
            const std::vector<float> beats = ReadBeats(part, beatsPerBar);
            const float length = part.ReadFloat("length", {0.05f, 16.0f});
            for (size_t b = 0; b < section.chords.size(); ++b) {
                for (float beat : beats) {
                    Add(part, voice, start + b * bar + beat, length,
                        Shifted(section.chords[b].front(), octave));
                }
            }
        } else if (play == "arpeggio") {
            const float step = part.ReadFloat("step", {0.125f, 4.0f});
            const float length = part.ReadFloat("length", {0.05f, 16.0f});
            const std::vector<float> pattern = part.ReadFloatArray("pattern");
            // Errors are checked before the step is used as a divisor and the pattern as an index
            // range.
            if (part.Failed()) {
                return;
            }
            if (pattern.empty()) {
                part.Fail("pattern", "must hold at least one chord tone");
                return;
            }
            // The small addition makes up for steps a float cannot hold exactly. Four beats
            // divided by a step of 0.4 come out just under 10, and without it the last step of the
            // bar would be lost.
            const int perBar = static_cast<int>(std::floor(bar / step + 1e-6));
            for (size_t b = 0; b < section.chords.size(); ++b) {
                for (int i = 0; i < perBar; ++i) {
                    // The pattern repeats within the bar and starts over at the next one: three
                    // entries over eight steps run 0 1 2 0 1 2 0 1. Fractions in the pattern are
                    // cut off.
                    const int index =
                        static_cast<int>(pattern[static_cast<size_t>(i) % pattern.size()]);
                    Add(part, voice, start + b * bar + i * step, length,
                        Shifted(ChordTone(section.chords[b], index), octave));
                }
            }
        } else if (play == "melody") {
            // [bar, beat, beats, "note"], the bar counted from the section's start; "-" rests.
            for (const ContentObject& note : part.ReadObjectArray("notes", {0, kMaxNotesPerPart})) {
                const int atBar = note.ReadInt("bar");
                const float beat = note.ReadFloat("beat");
                const float beats = note.ReadFloat("beats", {0.05f, 16.0f});
                const std::string name = note.ReadText("note");
                const float frequency = FrequencyOrFail(note, name);
                if (note.Failed()) {
                    return;
                }
                if (atBar < 0 || atBar >= static_cast<int>(section.chords.size()) || beat < 0.0f ||
                    beat >= bar) {
                    note.Fail("bar", "and beat must fall inside the section");
                    return;
                }
                // In a section that starts at beat 16, with four beats to the bar, bar 1 and beat
                // 2 give 16 + 4 + 2 = 22.
                Add(part, voice, start + atBar * bar + beat, beats, Shifted(frequency, octave));
            }
        } else if (play == "pulse") {
            // Noise ticks; "rate" is how often the noise draws a new value (its brightness).
            const std::vector<float> beats = ReadBeats(part, beatsPerBar);
            const float length = part.ReadFloat("length", {0.05f, 4.0f});
            const float rate = part.ReadFloat("rate", {100.0f, 20000.0f});
            for (size_t b = 0; b < section.chords.size(); ++b) {
                for (float beat : beats) {
                    // The rate travels in the note's frequency field and is not shifted by the
                    // octave.
                    Add(part, voice, start + b * bar + beat, length, rate);
                }
            }
        } else {
            part.Fail("play",
                      "must be chord, root, arpeggio, melody or pulse, got \"" + play + "\"");
        }
    }

    static float FrequencyOrFail(const ContentObject& note, const std::string& name) {
        const float frequency = Song::FrequencyOf(name);
        if (frequency <= 0.0f) {
            note.Fail("note", "\"" + name + "\" is not a note like C4 or F#3");
        }
        return frequency;
    }

    const ContentObject& root_;
    std::vector<SynthParams>& instruments_;
    std::vector<Song::Note>& notes_;
    std::map<std::string, int, std::less<>> instrumentIndex_;
    std::map<std::string, Section, std::less<>> sections_;
};

}  // namespace

Result<Song> Song::Load(const std::filesystem::path& file) {
    ContentReader reader = ContentReader::Open(file);
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    Song song = Read(reader.Root());
    // Read reports errors through the content file and not through its result, so the reader is
    // checked again before the song is handed out.
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return Result<Song>::Success(std::move(song));
}

// Returns early with a partly filled song once an error is recorded, so the caller must check the
// root before using it.
Song Song::Read(const ContentObject& root) {
    Song song;
    song.tempo_ = root.ReadFloat("tempo", {30.0f, 300.0f});
    song.beatsPerBar_ = root.ReadInt("beatsPerBar", {1, kMaxBeatsPerBar});
    song.volume_ = root.ReadFloat("volume", {0.0f, 1.0f});
    if (root.Failed()) {
        return song;
    }
    if (song.beatsPerBar_ > 16) {
        root.Fail("beatsPerBar", "must be at most 16, got " + std::to_string(song.beatsPerBar_));
        return song;
    }
    SongReader reader(root, song.instruments_, song.notes_);
    if (reader.ReadInstruments() == 0) {
        root.Fail("instruments", "must hold at least one instrument");
        return song;
    }
    reader.ReadSections();
    if (root.Failed()) {
        return song;
    }
    song.totalBeats_ = reader.Arrange(song.beatsPerBar_);
    // The length depends on the beats that Arrange has just counted, so it can be tested no
    // earlier.
    if (!root.Failed() && song.Seconds() > kMaxSeconds) {
        root.Fail("order", "makes the song longer than ten minutes");
    }
    return song;
}

// Returns 0 for text that is not a note, which callers test for. A4 gives 5 * 12 + 9 = 69 and so
// 440 Hz; C4 gives 60, about 261.6 Hz. The letter may be in either case, but a flat is a small b.
float Song::FrequencyOf(std::string_view name) {
    static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name.size() > 4) {
        return 0.0f;
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') {
        return 0.0f;
    }
    int semitone = kSemitoneOfLetter[letter - 'A'];
    size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        --semitone;
        ++at;
    }
    // Exactly one digit must be left. The length is compared first, so "C#" is refused without
    // reading past its end, and "C10" fails as well.
    if (at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) {
        return 0.0f;
    }
    const int octave = name[at] - '0';
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

AudioClip Song::Render(std::string name) const {
    const double secondsPerBeat = SecondsPerBeat();
    const size_t length = static_cast<size_t>(std::llround(Seconds() * AudioClip::kSampleRate));
    std::vector<float> mix(length, 0.0f);
    // An empty song has to leave here, because the length is the divisor for note positions below.
    if (length == 0) {
        return AudioClip(std::move(name), std::move(mix));
    }
    for (const Note& note : notes_) {
        // A copy, since pitch and duration differ from note to note while the instrument is
        // shared.
        SynthParams params = instruments_[static_cast<size_t>(note.instrument)];
        params.startFrequency = note.frequency;
        params.endFrequency = note.frequency;
        params.duration = static_cast<float>(note.beats * secondsPerBeat);
        const AudioClip sound = SoundSynthesizer::Synthesize({}, params);
        // The remainder keeps a start that rounds up to the very end of the buffer inside it, at
        // sample 0.
        size_t at =
            static_cast<size_t>(std::llround(note.beat * secondsPerBeat * AudioClip::kSampleRate)) %
            length;
        for (float sample : sound.Samples()) {
            mix[at] += sample;
            // A note that rings past the end goes on at the start: the loop has no seam.
            at = at + 1 == length ? 0 : at + 1;
        }
    }
    float peak = 0.0f;
    for (float sample : mix) {
        peak = std::max(peak, std::fabs(sample));
    }
    // Scales the loudest sample to the song's volume, up or down: a peak of 2.5 at volume 0.5
    // gives a gain of 0.2, and a peak of 0.25 gives 2. A silent mix is left alone, as its peak
    // would divide by zero.
    if (peak > 0.0f) {
        const float gain = volume_ / peak;
        for (float& sample : mix) {
            sample *= gain;
        }
    }
    return AudioClip(std::move(name), std::move(mix));
}

}  // namespace engine
