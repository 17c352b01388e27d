// Runs a game without a window at the fixed step of 1/60 s, so that a run is the same for the
// same seed on every machine.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "app/GameApp.h"

class PlayBot;

class HeadlessRunner {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    // With a bot, the bot gives each frame's input before the frame runs.
    explicit HeadlessRunner(GameApp& app, PlayBot* bot = nullptr) : app_(app), bot_(bot) {}
    // Steps frames until `seconds` of real (unscaled) time have passed; the game's own clock may
    // run slower while it is paused.
    void Run(double seconds);
    // From now on the local wall clock reads `start` plus the run's real-time seconds.
    void StartWallClockAt(std::chrono::system_clock::time_point start);
    // Called after every frame (the run's timeline and progress watch the game through it).
    void SetAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }

private:
    GameApp& app_;
    PlayBot* bot_;
    std::optional<std::chrono::system_clock::time_point> clockStart_;
    double clockBase_ = 0.0;
    std::function<void()> afterFrame_;
};
