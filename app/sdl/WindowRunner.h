// The desktop front end: opens the portrait game window, draws every frame through SdlRenderer,
// feeds real frame times (capped at a third of a second) into the game, and quits when the
// window closes.
#pragma once

#include <string>

class GameApp;

class WindowRunner {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    // Runs until the window is closed, or for `quitAfter` real seconds when that is above 0.
    // Returns the exit code; without a display it says so in one line and returns 1.
    static int Run(GameApp& app, double quitAfter);
};
