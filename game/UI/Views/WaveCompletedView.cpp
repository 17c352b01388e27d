/*
 * Gives the completed banner its own wait from the timing.
 */
#include "game/UI/Views/WaveCompletedView.h"

#include "game/Systems/TimerSettings.h"

const engine::Wait* WaveCompletedView::BannerWait(const TimerSettings& timing) const {
    return timing.WaveCompletedWait();
}
