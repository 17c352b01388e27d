// Turns a synthesis recipe into an audio clip at load time, so that every effect of the game is
// a few numbers in content rather than a recorded file. The result depends on the recipe alone:
// noise is drawn from a fixed seed, so the same recipe always gives the same samples.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthParams.h"

namespace engine {

class SoundSynthesizer {
public:
    // Attack and release never go below this, so no note starts or stops with a click.
    static constexpr float kMinimumEdgeSeconds = 0.001f;

    static AudioClip Synthesize(std::string name, const SynthParams& params);
};

}  // namespace engine
