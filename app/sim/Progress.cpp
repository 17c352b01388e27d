/*
 * Formats a ProgressState as text, either as a bar or as a plain line; both share the helpers for
 * minutes played and time left.
 */
#include "app/sim/Progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sim {

namespace {

std::string TimeLeft(const ProgressState& state) {
    if (state.gameMinutes < 1.0 || state.totalGameMinutes <= 0.0) {
        return "?:??";
    }
    const double left = std::max(0.0, state.totalGameMinutes - state.gameMinutes);
    // Assumes the pace so far holds: 30 wall seconds for 100 of 300 game minutes leave 200, so 60
    // seconds, shown as 1:00.
    const long seconds = std::lround(state.wallSeconds * left / state.gameMinutes);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
    return text;
}

std::string Minutes(const ProgressState& state) {
    char text[64];
    // Without the floor, %.0f would round 311.7 up and show a minute not yet played.
    std::snprintf(text, sizeof text, "%.0f/%.0f game min", std::floor(state.gameMinutes),
                  state.totalGameMinutes);
    return text;
}

}  // namespace

std::string ProgressBar(const ProgressState& state, int width) {
    const double share = state.totalGameMinutes > 0.0
                             ? std::clamp(state.gameMinutes / state.totalGameMinutes, 0.0, 1.0)
                             : 0.0;
    // Rounds down, so the last cell fills only at the full total. The clamped share keeps width -
    // filled from going negative.
    const int filled = static_cast<int>(std::floor(share * width));
    std::string bar = "[" + std::string(filled, '#') + std::string(width - filled, '.') + "]";
    char runs[48];
    std::snprintf(runs, sizeof runs, " %d/%d runs   ", state.runsDone, state.runs);
    return bar + runs + Minutes(state) + "   " + TimeLeft(state) + " left";
}

std::string ProgressLine(const ProgressState& state) {
    return "run " + std::to_string(state.runsDone) + "/" + std::to_string(state.runs) +
           " done: " + Minutes(state) + ", " + TimeLeft(state) + " left";
}

}  // namespace sim
