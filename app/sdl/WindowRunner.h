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

    struct Options {
        // Closes the window after that many real seconds when above 0.
        double quitAfter = 0.0;
        // Frame figures in the corner (FrameStats), and into a CSV file when one is named.
        bool stats = false;
        std::string statsLog;
    };

    // Runs until the window is closed (or the time is up). Returns the exit code; without a
    // display, or with a stats log that cannot be written, it says so in one line and returns 1.
    static int Run(GameApp& app, const Options& options);
};
