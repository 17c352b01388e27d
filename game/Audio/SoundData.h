// One sound effect as the designers describe it: a choice of clips and the ranges its volume and
// pitch are drawn from on every play. Read from the "sounds" list of content/sounds/sounds.json
// into the SoundLibrary; whatever makes a sound holds one and hands it to AudioManager.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector.h"

struct SoundData {
    // Names of clips in the runtime's clip library (the "clips" list of the same file); each play
    // takes one of them at random.
    std::vector<std::string> audioClips;
    // Minimum and maximum; both ends can be drawn.
    engine::Vector2 volume{1.0f, 1.0f};
    engine::Vector2 pitch{1.0f, 1.0f};
};
