#include "engine/math/Random.h"

#include <algorithm>

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    for (uint64_t& s : state_) {
        s = SplitMix(seed);
    }
}

// xoshiro256**: small, fast and the same on every platform, unlike the standard distributions.
uint64_t Random::NextU64() {
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps the draw uniform for spans that do not divide 2^64.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do {
        r = NextU64();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps, so that 0 and 1 are both reachable.
    constexpr float kSteps = static_cast<float>((1u << 24) - 1);
    return static_cast<float>(NextU64() >> 40) / kSteps;
}

float Random::Range(float min, float max) {
    // Rounding of the product may step one float past max when Value() is exactly 1.
    const float value = min + (max - min) * Value();
    return min <= max ? std::clamp(value, min, max) : std::clamp(value, max, min);
}

}  // namespace engine
