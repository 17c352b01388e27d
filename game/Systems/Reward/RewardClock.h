// The reward's saved cooldown end: local wall-clock time as text, month/day/year then 24-hour
// time with seconds ("03/15/2024 14:05:09"), the same form whatever the player's language, and
// the time label of the cooldown left ("1:05:09", "00:45").
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Systems::Reward {

using WallTime = std::chrono::system_clock::time_point;

class RewardClock {
public:
    static std::string FormatTimerEnd(WallTime when);
    // Nothing when the text is not a valid date and time in that form.
    static std::optional<WallTime> ParseTimerEnd(std::string_view text);
    // Fills `buffer` with the label of `left` (hours shown only when there are any, as one digit;
    // days not shown) and returns its length. Negative times show as 00:00.
    static int FormatTimer(std::chrono::seconds left, char (&buffer)[8]);
};

}  // namespace Systems::Reward
