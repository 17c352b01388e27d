/*
 * Evaluates the easing curves and translates between eases and their names. EaseValue settles the
 * two ends first, so the formulas in its switch only have to hold for t between 0 and 1. The
 * polynomial and bounce eases go through shared helpers, the rest are written out in place. InOut
 * forms join a half-size In shape to a half-size Out shape at t = 0.5. Both name functions use the
 * enumerator's value as an index into one table.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Overshoot of the Back eases: about 10% past the end, the usual amount.
constexpr float kBackOvershoot = 1.70158f;
// Each half of InOutBack is scaled to half height, so it needs a larger factor, about 2.595, to
// pass the ends by the same 10% of the whole range.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

// The order and count must match the enumerators of Ease, because a position in this table is cast
// to an Ease and back.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// t^power by multiplication: the polynomial eases run for every tween every frame.
float InPower(float t, int power) {
    // Starts from t itself, so power must be at least 1; power 3 multiplies twice.
    float result = t;
    for (int i = 1; i < power; ++i) {
        result *= t;
    }
    return result;
}
// InPower turned round both axes: t = 0.5 with power 2 gives 1 - 0.25 = 0.75.
float OutPower(float t, int power) {
    return 1.0f - InPower(1.0f - t, power);
}
// The factor 2^(power - 1) makes the first half end at exactly 0.5, where the second begins: with
// power 2, 2 * 0.25 = 0.5. At t = 0.75 the second half gives 1 - 0.25 / 2 = 0.875.
float InOutPower(float t, int power) {
    if (t < 0.5f) {
        return static_cast<float>(1 << (power - 1)) * InPower(t, power);
    }
    return 1.0f - InPower(-2.0f * t + 2.0f, power) / 2.0f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // The ends are exact for every ease, so a finished tween lands on its end value.
    if (t <= 0.0f) {
        // Some formulas only come near the ends: InExpo would give 2^-10, about 0.001, at 0.
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    // Multiplied by 10t this makes one oscillation last 0.3 of the run; the InOut one below, with
    // 20t, makes it 0.225.
    constexpr float elasticPeriod = 2.0f * kPi / 3.0f;
    constexpr float elasticInOutPeriod = 2.0f * kPi / 4.5f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            // The root needs t within 0..1, which the two early returns ensure.
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f
                       ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                       : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
        case Ease::InBack:
            // The square term wins while t is below about 0.63, so the value is negative there
            // before it climbs to 1.
            return (kBackOvershoot + 1.0f) * t * t * t - kBackOvershoot * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
        }
        // u runs from 0 to 1 in the first half and from -1 to 0 in the second, so the two cubics
        // are mirror images that meet at 0.5.
        case Ease::InOutBack: {
            constexpr float c = kBackInOutOvershoot;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return u * u * ((c + 1.0f) * u - c) / 2.0f;
            }
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
        }
        case Ease::InElastic:
            return -std::pow(2.0f, 10.0f * t - 10.0f) *
                   std::sin((10.0f * t - 10.75f) * elasticPeriod);
        case Ease::OutElastic:
            // Swings around the end value, hence the added 1, while the power of two shrinks the
            // swing.
            return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * elasticPeriod) +
                   1.0f;
        case Ease::InOutElastic:
            if (t < 0.5f) {
                return -(std::pow(2.0f, 20.0f * t - 10.0f) *
                         std::sin((20.0f * t - 11.125f) * elasticInOutPeriod)) /
                       2.0f;
            }
            return std::pow(2.0f, -20.0f * t + 10.0f) *
                       std::sin((20.0f * t - 11.125f) * elasticInOutPeriod) / 2.0f +
                   1.0f;
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // The first half plays the bounce mirrored at half height, the second plays it forward
            // from 0.5 up.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enumeration, which then acts as Linear.
    return t;
}

// The match is exact, upper and lower case included.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    const auto index = static_cast<size_t>(ease);
    // A value beyond the table gives an empty view instead of reading past its end.
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

}  // namespace engine
