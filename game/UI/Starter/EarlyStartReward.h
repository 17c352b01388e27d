// What a tap on the wave starter pays for the part of the countdown it saves: nothing below the
// low end of the band, then a multiple of an ordinary enemy's value in a number of coins that
// both grow across the band. Plain arithmetic over the designers' values, worked out by the
// starter on a tap.
#pragma once

#include <string>

namespace UI::Starter {

struct WaveStarterSettings;

struct EarlyStartReward {
    // False when too little of the countdown was left to pay anything.
    bool paid = false;
    // Where the remaining part lies in the band, 0 … 1.
    float t = 0.0f;
    float factor = 0.0f;
    double amount = 0.0;
    int coins = 0;

    // `remaining` is the part of the countdown still left (1 − fill); `enemyValue` the coin value
    // of an ordinary enemy of the current wave.
    static EarlyStartReward For(float remaining, double enemyValue,
                                const WaveStarterSettings& settings);

    // The designers' log line of the computation.
    std::string Describe(float remaining) const;
};

}  // namespace UI::Starter
