// Linear interpolation and its inverse in single precision, the two building blocks of every
// ramp in the game's tuning (enemy counts, spawn delays, lose decrements, tier chances).
#pragma once

#include <algorithm>

namespace engine {

// Where `value` lies between `a` and `b`, clamped to 0..1; 0 when the bounds are equal.
inline float InverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    return std::clamp((value - a) / (b - a), 0.0f, 1.0f);
}

// The point at `t` (clamped to 0..1) of the way from `a` to `b`.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace engine
