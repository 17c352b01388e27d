// Frame time of the runtime: scaled and unscaled deltas, the global time scale, the frame count
// and the wall clock. Only the pause mechanism of the game writes the time scale; a change takes
// effect from the next frame's scaled delta.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace engine {

class Time {
public:
    using WallTime = std::chrono::system_clock::time_point;

    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    // The scale as last set; the current frame's deltas use the one set before it began.
    float TimeScale() const { return pendingTimeScale_; }
    void SetTimeScale(float scale) { pendingTimeScale_ = scale; }
    // Seconds of scaled and unscaled time since the runtime started.
    double ScaledTime() const { return scaledTime_; }
    double UnscaledTime() const { return unscaledTime_; }
    int64_t FrameCount() const { return frameCount_; }

    // The local wall clock; tests pin it with SetWallClock and move it with AdvanceWallClock.
    WallTime Now() const;
    void SetWallClock(WallTime now) { pinnedNow_ = now; }
    void AdvanceWallClock(std::chrono::seconds by);
    void UseSystemClock() { pinnedNow_.reset(); }

    // Called by the runtime at the start of a frame.
    void BeginFrame(float unscaledDelta);

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float pendingTimeScale_ = 1.0f;
    double scaledTime_ = 0.0;
    double unscaledTime_ = 0.0;
    int64_t frameCount_ = 0;
    std::optional<WallTime> pinnedNow_;
};

}  // namespace engine
