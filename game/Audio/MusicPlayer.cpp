/*
 * Plays a looping song whose audio is first rendered by a job. Create wires up the source, the
 * focus event and the job; Tick then polls the job, starts playback once the clip is ready and
 * from there sets the volume each frame. Focus changes only set a flag, which the next Tick turns
 * into a fade.
 */
#include "game/Audio/MusicPlayer.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

namespace {

// A step of `seconds` toward `target` for a fade that covers the whole way in `fadeSeconds`.
float Approach(float value, float target, float seconds, float fadeSeconds) {
    if (fadeSeconds <= 0.0f) {
        return target;
    }
    // A frame of 0.5 s in a 2 s fade steps 0.25; from 0.9 toward 1 the min stops it at 1 rather
    // than 1.15.
    const float step = seconds / fadeSeconds;
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

}  // namespace

MusicPlayer& MusicPlayer::Create(engine::SceneObject& object, const MusicSettings& settings) {
    engine::Runtime& runtime = engine::Runtime::Current();
    auto& player = object.AddComponent<MusicPlayer>(settings);
    player.source_ = &object.AddComponent<engine::AudioSource>();
    player.source_->SetOutputGroup(settings.group);
    player.source_->SetLoop(true);
    player.focusChanged_ =
        runtime.Input().OnFocusChanged.Subscribe(&player, &MusicPlayer::OnFocusChanged);
    // The event reports only changes, so the starting state is read here.
    player.focused_ = runtime.Input().HasFocus();
    // Without an audible backend no job is made, and Tick then leaves early because nothing plays.
    if (settings.song != nullptr && runtime.Audio().Backend().IsAudible()) {
        player.render_ = std::make_unique<engine::SongRenderJob>(settings.song, kClipName);
    }
    return player;
}

void MusicPlayer::Tick() {
    if (render_ != nullptr && render_->Ready()) {
        StartPlaying(render_->Take());
        render_.reset();
    }
    if (!IsPlaying()) {
        return;
    }
    // Unscaled time keeps the fades running at real speed when game time is slowed or stopped.
    const float seconds = engine::Runtime::Current().GetTime().UnscaledDeltaTime();
    fadeInShare_ = Approach(fadeInShare_, 1.0f, seconds, settings_.fadeInSeconds);
    const float focusTarget = focused_ ? 1.0f : settings_.unfocusedVolume;
    level_ = Approach(level_, focusTarget, seconds, settings_.focusFadeSeconds);
    // The two fades are independent and multiply: a fade-in at 0.5 with a focus level of 0.4 plays
    // at 0.2.
    source_->SetVolume(level_ * fadeInShare_);
}

bool MusicPlayer::IsPlaying() const {
    return source_ != nullptr && source_->IsPlaying();
}

void MusicPlayer::OnFocusChanged(bool focused) {
    focused_ = focused;
}

void MusicPlayer::StartPlaying(std::shared_ptr<const engine::AudioClip> clip) {
    if (clip == nullptr || clip->SampleCount() == 0) {
        return;
    }
    source_->SetClip(std::move(clip));
    fadeInShare_ = 0.0f;
    // Starts at its target, so only the fade-in is heard at first.
    level_ = focused_ ? 1.0f : settings_.unfocusedVolume;
    // Silenced before Play, so the song does not begin with a burst before the next Tick sets the
    // volume.
    source_->SetVolume(0.0f);
    source_->Play();
}
