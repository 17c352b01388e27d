// Base of the three wave banners (start, completed, failed): each plays its sound as it opens
// and closes itself after its own wait in unscaled time, counted from the end of its open
// animation, so it runs out even while the game is paused. The wave loop opens them; the scene
// builder hands them the loop's timing and their sounds.
#pragma once

#include "engine/routine/Routine.h"
#include "game/UI/Views/ViewScript.h"

class TimerSettings;
struct SoundData;

class WaveBanner : public ViewScript {
public:
    // `timing` must outlive the view; its waits are read when the wait starts, so they may be
    // built after this call. A null sound plays nothing. Until configured, the banner stays
    // open until something closes it.
    void Configure(const TimerSettings& timing, const SoundData* viewSound);

    bool IsWaiting() const;

protected:
    // How long the banner stays after its open animation; null resumes on the next frame.
    virtual const engine::Wait* BannerWait(const TimerSettings& timing) const = 0;

    void OnBeingOpen() override;
    void OnOpenAnimationEnded() override;
    // A banner closed or force-closed before its wait ran out never closes a second time.
    void OnBeingClosed() override;

private:
    engine::Routine WaitRoutine();

    const TimerSettings* timing_ = nullptr;
    const SoundData* viewSound_ = nullptr;
    engine::RoutineHandle waitRoutine_;
};
