#include "UI/Views/WaveCompletedView.h"

#include "Systems/TimerSettings.h"

const engine::Wait* WaveCompletedView::BannerWait(const TimerSettings& timing) const {
    return timing.WaveCompletedWait();
}
