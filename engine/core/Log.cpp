/*
 * Info and error lines share one write path, which stores each line and then echoes it if enabled.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

void Log::Info(std::string_view text) { Write(Level::Info, text); }
void Log::Error(std::string_view text) { Write(Level::Error, text); }

bool Log::Contains(std::string_view fragment) const {
    for (const Line& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void Log::Write(Level level, std::string_view text) {
    // Bounded so that a run of hours cannot grow the log without end.
    constexpr size_t kMaxLines = 4096;
    // At 4096 lines the oldest 2048 go, leaving 2049 after the append; searches see only what
    // remains. Dropping half at once keeps the shifting rare.
    if (lines_.size() >= kMaxLines) {
        lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 2);
    }
    lines_.push_back({level, std::string(text)});
    if (echo_) {
        // The explicit length is needed because a string_view need not end in a null.
        std::fprintf(stderr, "%s%.*s\n", level == Level::Error ? "error: " : "",
                     static_cast<int>(text.size()), text.data());
    }
}

}  // namespace engine
