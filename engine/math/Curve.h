// A tuning curve: keys with in and out tangents, Hermite-interpolated between keys and clamped to
// the first and last key's values outside them. Designers shape difficulty, easing and prices
// with it.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class Curve {
public:
    Curve() = default;
    // Keys are sorted by time; a curve without keys evaluates to 0.
    explicit Curve(std::vector<Keyframe> keys);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }

    // A straight line from (t0, v0) to (t1, v1), flat outside.
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve Constant(float value);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
