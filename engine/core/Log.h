// The error and information log of the runtime. Lines go to standard error and are kept in
// memory so that tests can read what the game reported.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    enum class Level { Info, Error };
    struct Line {
        Level level;
        std::string text;
    };

    void Info(std::string_view text);
    void Error(std::string_view text);

    // Standard error output can be silenced (tests, benchmarks); lines are still kept.
    void SetEcho(bool echo) { echo_ = echo; }
    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    void Write(Level level, std::string_view text);

    std::vector<Line> lines_;
    bool echo_ = true;
};

}  // namespace engine
