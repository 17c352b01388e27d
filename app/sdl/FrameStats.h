// The window's frame figures for `tierfall play --stats`: each frame reports how long it took
// from the last one, how long the game's logic ran and how long drawing took (building the
// picture and handing it to the screen). Every half second the averages become the line shown
// in the corner of the window; with a log file, every second's averages are appended to it as
// one CSV row, so a session can be compared with another afterwards.
#pragma once

#include <cstdio>
#include <string>

namespace app {

class FrameStats {
public:
    struct Sample {
        double frameMs = 0.0;
        double logicMs = 0.0;
        double drawMs = 0.0;
        // Pixels drawn over the pixels of the view (SdlRenderer::Overdraw).
        double overdraw = 0.0;
    };

    FrameStats() = default;
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;
    ~FrameStats();

    // Starts the log (its header first); false with one line when the file cannot be written.
    bool OpenLog(const std::string& path, std::string* error);

    // One frame, at `seconds` since the window opened.
    void Add(double seconds, const Sample& sample);
    // "60 fps  frame 16.7 ms  logic 0.20 ms  draw 1.4 ms  overdraw 2.1x", of the last half
    // second (empty until the first half second is over).
    const std::string& Line() const { return line_; }

private:
    struct Window {
        double start = 0.0;
        int frames = 0;
        Sample sum;

        void Add(const Sample& sample);
    };

    Window shown_;
    Window logged_;
    std::string line_;
    std::FILE* log_ = nullptr;
};

}  // namespace app
