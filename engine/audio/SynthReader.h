// Reads synthesis recipes from content: the voice (wave shape, level, envelope and vibrato) that
// effects and the instruments of songs share, and the full recipe of an effect, which adds its
// pitch, length and steps.
#pragma once

#include "engine/audio/SynthParams.h"

namespace engine {

class ContentObject;

// Fills wave, volume, envelope and vibrato; the pitch and the length stay as they are.
void ReadSynthVoice(const ContentObject& entry, SynthParams& params);
SynthParams ReadSynthParams(const ContentObject& entry);

}  // namespace engine
