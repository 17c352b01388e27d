// The desktop front end: opens the portrait game window, draws every frame through SdlRenderer,
// feeds real frame times (capped at a third of a second) into the game, and quits when the
// window closes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Result.h"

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

    using MakeApp = std::function<engine::Result<std::unique_ptr<GameApp>>()>;

    // Makes the game with `make` on a worker thread while SDL opens the window and its renderer
    // (loading the content and the store needs no window, and opening a window needs no
    // content), then runs it until the window is closed or the time is up; `app` holds the game
    // afterwards. Returns the exit code; without a display, with a stats log that cannot be
    // written or a game that cannot be made, it says so in one line and returns 1.
    static int Run(const MakeApp& make, const Options& options, std::unique_ptr<GameApp>& app);
};
