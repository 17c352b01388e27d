// The banner shown when a wave has been beaten. Opened by the wave loop, which ends the wave as
// it opens; a Passive view, so it can show over an open panel and the back key leaves it alone.
#pragma once

#include "game/UI/Views/WaveBanner.h"

class WaveCompletedView : public WaveBanner {
public:
    ViewType Type() const override { return ViewType::WaveCompleted; }
    ViewGroup Group() const override { return ViewGroup::Passive; }

protected:
    bool Pause() const override { return false; }
    const engine::Wait* BannerWait(const TimerSettings& timing) const override;
};
