/*
 * Adds each frame to two running sums of different length and turns a sum into averages once its
 * time is up. The two are emptied independently, so the shown line and the log do not disturb each
 * other. Rows are written only after OpenLog has succeeded; without a log the line is still made.
 */
#include "app/sdl/FrameStats.h"

#include <cerrno>
#include <cstring>

namespace app {

namespace {

constexpr double kShownSeconds = 0.5;
constexpr double kLoggedSeconds = 1.0;

}  // namespace

FrameStats::~FrameStats() {
    if (log_ != nullptr) {
        std::fclose(log_);
    }
}

bool FrameStats::OpenLog(const std::string& path, std::string* error) {
    log_ = std::fopen(path.c_str(), "w");
    if (log_ == nullptr) {
        *error = "tierfall: cannot write the stats log " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    std::fputs("seconds,fps,frame_ms,logic_ms,draw_ms,overdraw\n", log_);
    std::fflush(log_);
    return true;
}

void FrameStats::Window::Add(const Sample& sample) {
    ++frames;
    sum.frameMs += sample.frameMs;
    sum.logicMs += sample.logicMs;
    sum.drawMs += sample.drawMs;
    sum.overdraw += sample.overdraw;
}

void FrameStats::Add(double seconds, const Sample& sample) {
    shown_.Add(sample);
    logged_.Add(sample);
    // The frame was counted just above, so n is at least 1. The rate uses the time that really
    // passed, not the nominal half second: 31 frames in 0.516 s show as 60 fps.
    if (seconds - shown_.start >= kShownSeconds) {
        const double n = shown_.frames;
        char text[160];
        std::snprintf(text, sizeof text,
                      "%.0f fps  frame %.1f ms  logic %.2f ms  draw %.1f ms  overdraw %.1fx",
                      n / (seconds - shown_.start), shown_.sum.frameMs / n, shown_.sum.logicMs / n,
                      shown_.sum.drawMs / n, shown_.sum.overdraw / n);
        line_ = text;
        shown_ = {seconds, 0, {}};
    }
    if (seconds - logged_.start >= kLoggedSeconds) {
        if (log_ != nullptr) {
            const double n = logged_.frames;
            std::fprintf(log_, "%.1f,%.1f,%.3f,%.3f,%.3f,%.2f\n", seconds,
                         n / (seconds - logged_.start), logged_.sum.frameMs / n,
                         logged_.sum.logicMs / n, logged_.sum.drawMs / n, logged_.sum.overdraw / n);
            // A line at a time, so a session ended by a kill keeps what it measured.
            std::fflush(log_);
        }
        // Emptied with or without a log, so a window covers about one second.
        logged_ = {seconds, 0, {}};
    }
}

}  // namespace app
