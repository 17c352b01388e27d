// The progress of `tierfall simulate`: on a terminal a bar redrawn in place, elsewhere (a log, a
// pipe) one plain line per finished run. Our own few lines: a bar of text needs no library.
#pragma once

#include <string>

namespace sim {

struct ProgressState {
    int runsDone = 0;
    int runs = 0;
    double gameMinutes = 0.0;
    double totalGameMinutes = 0.0;
    double wallSeconds = 0.0;
};

// "[#####.....]  5/16 runs   312/960 game min   0:41 left"; the time left is the wall time so
// far scaled by the game minutes still to play, "?:??" until a minute has been played.
std::string ProgressBar(const ProgressState& state, int width = 30);
// "run 5/16 done: 312/960 game min, 0:41 left".
std::string ProgressLine(const ProgressState& state);

}  // namespace sim
