// The designers' values of the sound service (content/settings/AudioSettings.json): how many
// sound players the pool holds and the mixer group the effects play through, whose volume the
// settings view sets, and the background music. Loaded by GameContent; AudioManager and the
// MusicPlayer are built from it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/Song.h"
#include "engine/core/Result.h"

// The background loop: a song of content/sounds/ played on a mixer group of its own, so the
// music slider sets it apart from the effects.
struct MusicSettings {
    std::shared_ptr<const engine::Song> song;
    std::string group;
    // Real seconds from silence to full volume once the song starts.
    float fadeInSeconds = 0.0f;
    // The share of full volume the music falls to while the window is unfocused, and the real
    // seconds it takes to get there or back.
    float unfocusedVolume = 0.0f;
    float focusFadeSeconds = 0.0f;
};

struct AudioSettings {
    // At most this many effects sound at once; a new one beyond that cuts off the oldest.
    int soundPlayerPoolSize = 1;
    // A group of the mixer in content/sounds/sounds.json.
    std::string sfxGroup;
    MusicSettings music;

    // A pool of fewer than one player or a group the mixer lacks is refused: effects or music
    // would never sound, or would sound at full volume whatever their slider says.
    static engine::Result<AudioSettings> Load(const std::filesystem::path& contentDirectory);
};
