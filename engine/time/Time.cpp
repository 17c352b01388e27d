/*
 * Latches the pending time scale when a frame begins, then adds up the deltas; AdvanceWallClock
 * pins the wall clock, which then stands still until moved or released.
 */
#include "engine/time/Time.h"

namespace engine {

Time::WallTime Time::Now() const {
    return pinnedNow_ ? *pinnedNow_ : std::chrono::system_clock::now();
}

void Time::AdvanceWallClock(std::chrono::seconds by) { pinnedNow_ = Now() + by; }

void Time::BeginFrame(float unscaledDelta) {
    timeScale_ = pendingTimeScale_;
    unscaledDeltaTime_ = unscaledDelta;
    deltaTime_ = unscaledDelta * timeScale_;
    unscaledTime_ += unscaledDelta;
    scaledTime_ += deltaTime_;
    ++frameCount_;
}

}  // namespace engine
