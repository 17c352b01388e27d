/*
 * Converts the cooldown's end to text and back, and turns the time left into a label. Both
 * directions use the device's local time zone and whole seconds, so fractions of a second are not
 * kept. Parsing walks one position through the text, field by field, and gives up at the first
 * mismatch; only then are the ranges and the calendar checked.
 */
#include "game/Systems/Reward/RewardClock.h"

#include <cstdio>
#include <ctime>

namespace Systems::Reward {

namespace {

// Reads exactly `digits` decimal digits at `at`, moving past them.
std::optional<int> ReadNumber(std::string_view text, size_t& at, int digits) {
    // Checked before reading, so the loop below cannot run past the end of the text.
    if (at + static_cast<size_t>(digits) > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = text[at++];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Shifts the digits read so far one place up: "14" gives 1, then 1 * 10 + 4 = 14.
        value = value * 10 + (c - '0');
    }
    return value;
}

// Moves on only when the character matches; otherwise `at` stays where it was.
bool ReadChar(std::string_view text, size_t& at, char expected) {
    if (at >= text.size() || text[at] != expected) {
        return false;
    }
    ++at;
    return true;
}

}  // namespace

std::string RewardClock::FormatTimerEnd(WallTime when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[80];
    // tm_mon counts from 0 and tm_year from 1900, so March 2024 is held as 2 and 124 and written
    // as 03 and 2024.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mon + 1,
                  local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::optional<WallTime> RewardClock::ParseTimerEnd(std::string_view text) {
    size_t at = 0;
    const auto month = ReadNumber(text, at, 2);
    if (!month || !ReadChar(text, at, '/'))
        return std::nullopt;
    const auto day = ReadNumber(text, at, 2);
    if (!day || !ReadChar(text, at, '/'))
        return std::nullopt;
    const auto year = ReadNumber(text, at, 4);
    if (!year || !ReadChar(text, at, ' '))
        return std::nullopt;
    const auto hour = ReadNumber(text, at, 2);
    if (!hour || !ReadChar(text, at, ':'))
        return std::nullopt;
    const auto minute = ReadNumber(text, at, 2);
    if (!minute || !ReadChar(text, at, ':'))
        return std::nullopt;
    const auto second = ReadNumber(text, at, 2);
    // Anything left after the seconds makes the text invalid.
    if (!second || at != text.size())
        return std::nullopt;
    // Only digits were accepted, so no value is negative and the times need just an upper limit.
    // The day's upper limit depends on the month and is left to mktime.
    if (*month < 1 || *month > 12 || *day < 1 || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    std::tm local{};
    local.tm_year = *year - 1900;
    local.tm_mon = *month - 1;
    local.tm_mday = *day;
    local.tm_hour = *hour;
    local.tm_min = *minute;
    local.tm_sec = *second;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    local.tm_isdst = -1;
    // mktime rewrites its argument, so the values asked for are kept to compare with: 02/30/2024
    // comes back as 03/01/2024 and is refused.
    const std::tm asked = local;
    const std::time_t seconds = std::mktime(&local);
    // mktime carries an impossible day over into the next month; such a text is refused.
    if (seconds == static_cast<std::time_t>(-1) || local.tm_mday != asked.tm_mday ||
        local.tm_mon != asked.tm_mon) {
        return std::nullopt;
    }
    return std::chrono::system_clock::from_time_t(seconds);
}

// For example, 3909 seconds give 1 hour, 5 minutes and 9 seconds: "1:05:09", seven characters,
// which with the terminator fill the buffer exactly. A wider hour field would need a larger buffer
// in the callers too.
int RewardClock::FormatTimer(std::chrono::seconds left, char (&buffer)[8]) {
    const long long total = left.count() > 0 ? left.count() : 0;
    // Whole days drop out here: 90061 seconds, a day and 1:01:01, show as "1:01:01".
    const int hours = static_cast<int>((total / 3600) % 24);
    const int minutes = static_cast<int>((total / 60) % 60);
    const int seconds = static_cast<int>(total % 60);
    int index = 0;
    if (hours > 0) {
        buffer[index++] = static_cast<char>('0' + hours % 10);
        buffer[index++] = ':';
    }
    buffer[index++] = static_cast<char>('0' + minutes / 10);
    buffer[index++] = static_cast<char>('0' + minutes % 10);
    buffer[index++] = ':';
    buffer[index++] = static_cast<char>('0' + seconds / 10);
    buffer[index++] = static_cast<char>('0' + seconds % 10);
    buffer[index] = '\0';
    return index;
}

}  // namespace Systems::Reward
