// A piece of music written as data rather than recorded: a tempo, instruments that are synthesis
// voices, and sections of bars whose chords the parts play (held chords, roots, arpeggios, a
// written melody, a noise pulse). Loading turns the sections into one list of notes; Render mixes
// them into a clip that loops without a seam, because notes that ring past the end carry on at
// the start. The same file always renders the same samples.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthParams.h"
#include "engine/core/Result.h"

namespace engine {

class ContentObject;

class Song {
public:
    struct Note {
        double beat = 0.0;   // from the start of the song
        double beats = 1.0;  // how long it sounds, release included
        float frequency = 440.0f;
        int instrument = 0;
    };

    static Result<Song> Load(const std::filesystem::path& file);
    // Reads a song from its top-level object; problems are recorded on the object's file.
    static Song Read(const ContentObject& root);

    // "C4", "F#3", "Bb5": the equal-tempered frequency with A4 at 440 Hz, or 0 for a name that is
    // not a note.
    static float FrequencyOf(std::string_view noteName);

    double SecondsPerBeat() const { return 60.0 / tempo_; }
    double Seconds() const { return totalBeats_ * SecondsPerBeat(); }
    const std::vector<Note>& Notes() const { return notes_; }

    // Samples at the clip rate, the loudest peak scaled to the song's volume.
    AudioClip Render(std::string name) const;

private:
    double tempo_ = 90.0;
    int beatsPerBar_ = 4;
    double totalBeats_ = 0.0;
    float volume_ = 0.5f;
    std::vector<SynthParams> instruments_;
    std::vector<Note> notes_;
};

}  // namespace engine
