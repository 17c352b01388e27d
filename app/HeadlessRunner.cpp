/*
 * Advances the game by a precomputed number of fixed frames, each one setting the wall clock if
 * one was given, then letting the bot act, stepping the game and calling the observer.
 */
#include "app/HeadlessRunner.h"

#include <cmath>

#include "app/bot/PlayBot.h"

void HeadlessRunner::StartWallClockAt(std::chrono::system_clock::time_point start) {
    clockStart_ = start;
    clockBase_ = app_.Runtime().GetTime().UnscaledTime();
    app_.Runtime().GetTime().SetWallClock(start);
}

void HeadlessRunner::Run(double seconds) {
    // Rounding matters because kStep is a float slightly above 1/60: 2 seconds divides to just
    // under 120.
    const auto frames = static_cast<int64_t>(std::llround(seconds / kStep));
    engine::Time& time = app_.Runtime().GetTime();
    for (int64_t i = 0; i < frames; ++i) {
        if (clockStart_) {
            const std::chrono::duration<double> passed(time.UnscaledTime() - clockBase_);
            time.SetWallClock(
                *clockStart_ +
                std::chrono::duration_cast<std::chrono::system_clock::duration>(passed));
        }
        if (bot_ != nullptr) {
            bot_->Step();
        }
        app_.Step(kStep);
        if (afterFrame_) {
            afterFrame_();
        }
    }
}
