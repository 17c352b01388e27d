// One pooled voice of the sound service: an object with an audio source that plays one effect
// with its drawn clip, volume and pitch, watches it to its end and then says so. AudioManager
// alone creates, lends out and takes back sound players.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/Systems/GameSession.h"

namespace engine {
class AudioSource;
class SceneObject;
}  // namespace engine

struct SoundData;

class SoundPlayer : public engine::Component {
public:
    // Raised once a play has sounded to its end (not when it is cut off).
    static inline SessionEvent<SoundPlayer&> OnPlayingFinished;

    explicit SoundPlayer(engine::AudioSource& audioSource) : audioSource_(&audioSource) {}

    // The object template of a pooled player: a child of `parent` holding an audio source and
    // the sound player that drives it.
    static SoundPlayer& CreateFromTemplate(engine::SceneObject& parent);

    // Routes the source to the mixer group, renames the object and leaves it idle (inactive).
    void Initialize(std::string newName, const std::string& mixerGroup);
    void Activate();
    // Stops the play and its watch, puts the source back to no clip at volume and pitch 1 and
    // deactivates the object.
    void Deactivate();
    // Plays one of the data's clips at a volume and pitch drawn from its ranges, with the game's
    // seeded random generator. The data must name at least one clip.
    void Play(const SoundData& data);

    engine::AudioSource& Source() const { return *audioSource_; }

private:
    engine::Routine WaitUntilStopped();

    engine::AudioSource* audioSource_;
    engine::RoutineHandle playingRoutine_;
};
