// Runs a game without a window at the fixed step of 1/60 s, so that a run is the same for the
// same seed on every machine.
#pragma once

#include "GameApp.h"

class HeadlessRunner {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    explicit HeadlessRunner(GameApp& app) : app_(app) {}
    // Steps frames until `seconds` of real (unscaled) time have passed; the game's own clock may
    // run slower while it is paused.
    void Run(double seconds);

private:
    GameApp& app_;
};
