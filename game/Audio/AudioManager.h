// The sound service of the game: plays short effects through a fixed pool of sound players,
// created at start and never grown; when every player is busy the oldest play is cut off for the
// new one. Anything that makes a sound calls AudioManager::Play(data).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/Audio/AudioSettings.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/Manager.h"

struct SoundData;
class SoundPlayer;

class AudioManager : public Manager {
public:
    explicit AudioManager(const AudioSettings& settings);
    ~AudioManager() override;

    static AudioManager* Instance() { return instance_; }
    // Plays through the game's manager; a scene without one (a test's) stays silent.
    static void Play(const SoundData* data) {
        if (instance_ != nullptr) {
            instance_->PlaySound(data);
        }
    }

    // Publishes the instance, builds the pool and takes back every player whose play ends.
    void Initialize() override;
    // Plays one effect. Missing data, or data without a clip, plays nothing and takes no player.
    void PlaySound(const SoundData* data);

    // The players now sounding, oldest first.
    const std::vector<SoundPlayer*>& ActiveSounds() const { return activeSounds_; }
    int IdlePlayerCount() const { return static_cast<int>(pool_.size()); }

private:
    void CreatePool();
    void AddSoundPlayerToPool(SoundPlayer& player);

    static inline SessionValue<AudioManager*> instance_{nullptr};

    int soundPlayerPoolSize_;
    std::string sfxGroup_;
    // Idle players, first in first out. Both lists are vectors reserved to the pool's size, so
    // lending and taking back players never allocates; with a pool of a few dozen, removing from
    // the front costs less than a queue's bookkeeping.
    std::vector<SoundPlayer*> pool_;
    std::vector<SoundPlayer*> activeSounds_;
    engine::ScopedConnection playingFinished_;
};
