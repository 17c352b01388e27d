#include "game/UI/Starter/EarlyStartReward.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/math/Interpolation.h"
#include "engine/math/Rounding.h"
#include "game/UI/Starter/WaveStarterSettings.h"

namespace UI::Starter {

namespace {

// The shortest text that reads back as the same number.
template <class Number>
std::string ShortestText(Number value) {
    std::array<char, 32> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc{} ? std::string(buffer.data(), end) : std::string("?");
}

}  // namespace

EarlyStartReward EarlyStartReward::For(float remaining, double enemyValue,
                                       const WaveStarterSettings& settings) {
    EarlyStartReward reward;
    if (remaining < settings.range.x) {
        return reward;
    }
    reward.paid = true;
    reward.t = engine::InverseLerp(settings.range.x, settings.range.y, remaining);
    // A band of no width pays its high end for every tap that reaches it. The inverse
    // interpolation gives 0 when its bounds are equal, which would pay the low end; but a tap
    // here has at least range.y of the countdown left, and at or above range.y the reward is
    // the high end. So the high end it is.
    if (settings.range.x == settings.range.y) {
        reward.t = 1.0f;
    }
    reward.coins = static_cast<int>(
        std::trunc(engine::Lerp(settings.coinCount.x, settings.coinCount.y, reward.t)));
    reward.factor = engine::Lerp(settings.multiplier.x, settings.multiplier.y, reward.t);
    reward.amount = engine::RoundHalfToEven(enemyValue * static_cast<double>(reward.factor));
    return reward;
}

std::string EarlyStartReward::Describe(float remaining) const {
    std::array<char, 32> percent{};
    std::snprintf(percent.data(), percent.size(), "%.2f", static_cast<double>(t * 100.0f));
    return "Multiplier: " + std::string(percent.data()) +
           "% = Progress: " + ShortestText(remaining) + ", Amount: " + ShortestText(amount) +
           ",  Count: " + std::to_string(coins);
}

}  // namespace UI::Starter
