// The designers' values of the sound service (content/settings/AudioSettings.json): how many
// sound players the pool holds and the mixer group the effects play through, whose volume the
// settings view sets. Loaded by GameContent; AudioManager is built from it.
#pragma once

#include <filesystem>
#include <string>

#include "engine/content/ContentResult.h"

struct AudioSettings {
    // At most this many effects sound at once; a new one beyond that cuts off the oldest.
    int soundPlayerPoolSize = 1;
    // A group of the mixer in content/sounds/sounds.json.
    std::string sfxGroup;

    // A pool of fewer than one player or a group the mixer lacks is refused: effects would never
    // sound, or would sound at full volume whatever the sound slider says.
    static engine::ContentResult<AudioSettings> Load(const std::filesystem::path& contentDirectory);
};
