#include "game/UI/Views/WaveBanner.h"

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/Audio/AudioManager.h"
#include "game/Systems/TimerSettings.h"

void WaveBanner::Configure(const TimerSettings& timing, const SoundData* viewSound) {
    timing_ = &timing;
    viewSound_ = viewSound;
}

bool WaveBanner::IsWaiting() const {
    return Object().GetRuntime().Routines().IsRunning(waitRoutine_);
}

void WaveBanner::OnBeingOpen() {
    AudioManager::Play(viewSound_);
}

void WaveBanner::OnOpenAnimationEnded() {
    // A banner that was given no timing has no length to stay: it stays until it is closed.
    if (timing_ != nullptr) {
        waitRoutine_ = StartRoutine(WaitRoutine());
    }
}

void WaveBanner::OnBeingClosed() {
    StopRoutine(waitRoutine_);
}

engine::Routine WaveBanner::WaitRoutine() {
    co_await engine::WaitFor{BannerWait(*timing_)};
    Close();
}
