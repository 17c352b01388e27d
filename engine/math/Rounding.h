// Rounding of floats and doubles to whole numbers the way the game's formulas want it: to the
// nearest, with halves going to the even neighbour (2.5 to 2, 3.5 to 4), and plain floors.
// Independent of the floating-point rounding mode, so every machine rounds alike.
#pragma once

#include <cmath>
#include <limits>

namespace engine {

// Nearest whole value, halves to even, kept in floating point (infinities and NaN pass through).
inline double RoundHalfToEven(double value) {
    const double floor = std::floor(value);
    // Exact for every finite double: the fractional part is representable.
    const double fraction = value - floor;
    if (fraction < 0.5) {
        return floor;
    }
    if (fraction > 0.5) {
        return floor + 1.0;
    }
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

inline float RoundHalfToEven(float value) {
    const float floor = std::floor(value);
    const float fraction = value - floor;
    if (fraction < 0.5f) {
        return floor;
    }
    if (fraction > 0.5f) {
        return floor + 1.0f;
    }
    return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

// Converts a whole value to an integer type, saturating at the type's limits (NaN gives 0), so
// an absurd designer number cannot turn into undefined behaviour.
template <typename Integer, typename Real>
Integer SaturatingCast(Real whole) {
    if (std::isnan(whole)) {
        return 0;
    }
    constexpr Real kLow = static_cast<Real>(std::numeric_limits<Integer>::min());
    constexpr Real kHigh = static_cast<Real>(std::numeric_limits<Integer>::max());
    if (whole <= kLow) {
        return std::numeric_limits<Integer>::min();
    }
    if (whole >= kHigh) {
        return std::numeric_limits<Integer>::max();
    }
    return static_cast<Integer>(whole);
}

inline int RoundToInt(float value) {
    return SaturatingCast<int>(RoundHalfToEven(value));
}
inline int RoundToInt(double value) {
    return SaturatingCast<int>(RoundHalfToEven(value));
}
inline long RoundToLong(double value) {
    return SaturatingCast<long>(RoundHalfToEven(value));
}

inline int FloorToInt(float value) {
    return SaturatingCast<int>(std::floor(value));
}
inline int FloorToInt(double value) {
    return SaturatingCast<int>(std::floor(value));
}
inline long FloorToLong(double value) {
    return SaturatingCast<long>(std::floor(value));
}

}  // namespace engine
