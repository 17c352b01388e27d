// The recipe of one synthesised sound as designers write it in content/sounds/sounds.json: a
// wave shape whose pitch slides from a start to an end frequency, shaped by an envelope, played
// as one note or as a run of notes (an arpeggio or a chime), with optional vibrato.
#pragma once

#include <vector>

namespace engine {

struct SynthParams {
    enum class Wave { Sine, Square, Triangle, Saw, Noise };

    Wave wave = Wave::Sine;
    // Hz at the start and at the end of each note; the slide is even in pitch (exponential in
    // frequency). For noise it is the rate at which new random values are drawn.
    float startFrequency = 440.0f;
    float endFrequency = 440.0f;
    // Seconds of one note, from the start of its attack to the end of its release.
    float duration = 0.1f;
    // Envelope: seconds of rise to full level, of fall to the sustain level, then the sustain
    // level (0..1), and the seconds of the final fall to silence at the note's end.
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.5f;
    float release = 0.05f;
    // Peak level, 0..1.
    float volume = 0.5f;
    // Semitone offsets from the start frequency of successive notes, each starting
    // `stepInterval` seconds after the one before; empty means one note at offset 0.
    std::vector<float> steps;
    float stepInterval = 0.0f;
    // Vibrato: rate in Hz and depth in semitones; no vibrato at depth 0.
    float vibratoRate = 0.0f;
    float vibratoDepth = 0.0f;
};

}  // namespace engine
