#include "game/Audio/SoundPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/Audio/SoundData.h"

SoundPlayer& SoundPlayer::CreateFromTemplate(engine::SceneObject& parent) {
    engine::SceneObject& object = parent.GetRuntime().CreateObject("Sound Player", &parent);
    auto& source = object.AddComponent<engine::AudioSource>();
    return object.AddComponent<SoundPlayer>(source);
}

void SoundPlayer::Initialize(std::string newName, const std::string& mixerGroup) {
    audioSource_->SetOutputGroup(mixerGroup);
    Object().SetName(std::move(newName));
    Object().SetActive(false);
}

void SoundPlayer::Activate() {
    Object().SetActive(true);
}

void SoundPlayer::Deactivate() {
    StopRoutine(playingRoutine_);
    audioSource_->Stop();
    audioSource_->SetClip(nullptr);
    audioSource_->SetVolume(1.0f);
    audioSource_->SetPitch(1.0f);
    Object().SetActive(false);
}

void SoundPlayer::Play(const SoundData& data) {
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::Random& random = runtime.GetRandom();
    const int clip = random.Range(0, static_cast<int>(data.audioClips.size()));
    audioSource_->SetClip(runtime.Audio().Clips().Find(data.audioClips[clip]));
    audioSource_->SetVolume(random.Range(data.volume.x, data.volume.y));
    audioSource_->SetPitch(random.Range(data.pitch.x, data.pitch.y));
    audioSource_->Play();
    StopRoutine(playingRoutine_);
    playingRoutine_ = StartRoutine(WaitUntilStopped());
}

engine::Routine SoundPlayer::WaitUntilStopped() {
    // The audio system runs on real time, so this watch goes on while the game is paused.
    co_await engine::WaitWhile{[this] { return audioSource_->IsPlaying(); }};
    // The watch is over: forget its handle, so that the pool's Deactivate, called from inside the
    // event, leaves this routine to end by itself.
    playingRoutine_ = {};
    OnPlayingFinished.Raise(*this);
}
