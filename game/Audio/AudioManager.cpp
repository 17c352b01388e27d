#include "game/Audio/AudioManager.h"

#include <algorithm>

#include "game/Audio/SoundData.h"
#include "game/Audio/SoundPlayer.h"

// Content refuses a pool of fewer than one; a manager built in code gets at least one player, so
// there is always one to recycle.
AudioManager::AudioManager(const AudioSettings& settings)
    : soundPlayerPoolSize_(std::max(settings.soundPlayerPoolSize, 1)),
      sfxGroup_(settings.sfxGroup) {}

AudioManager::~AudioManager() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void AudioManager::Initialize() {
    instance_ = this;
    CreatePool();
    playingFinished_ =
        SoundPlayer::OnPlayingFinished.Subscribe(this, &AudioManager::AddSoundPlayerToPool);
}

void AudioManager::CreatePool() {
    pool_.clear();
    pool_.reserve(soundPlayerPoolSize_);
    activeSounds_.clear();
    activeSounds_.reserve(soundPlayerPoolSize_);
    for (int i = 0; i < soundPlayerPoolSize_; ++i) {
        SoundPlayer& player = SoundPlayer::CreateFromTemplate(Object());
        player.Initialize("Sound (" + std::to_string(i) + ")", sfxGroup_);
        pool_.push_back(&player);
    }
}

void AudioManager::PlaySound(const SoundData* data) {
    if (data == nullptr || data->audioClips.empty()) {
        return;
    }
    if (pool_.empty()) {
        SoundPlayer* oldest = activeSounds_.front();
        oldest->Deactivate();
        activeSounds_.erase(activeSounds_.begin());
        pool_.push_back(oldest);
    }
    SoundPlayer* player = pool_.front();
    pool_.erase(pool_.begin());
    player->Activate();
    activeSounds_.push_back(player);
    player->Play(*data);
}

void AudioManager::AddSoundPlayerToPool(SoundPlayer& player) {
    auto it = std::find(activeSounds_.begin(), activeSounds_.end(), &player);
    // Only a lent player comes back, so a stray event can never put one into the pool twice.
    if (it == activeSounds_.end()) {
        return;
    }
    player.Deactivate();
    activeSounds_.erase(it);
    pool_.push_back(&player);
}
