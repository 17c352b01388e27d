// The one seeded random generator of a game: every draw goes through it, so a seed replays a
// game. Integer ranges include the lower and exclude the upper bound; float ranges include both.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    // A value in [min, max); min itself when max <= min.
    int Range(int min, int max);
    // A value in [min, max], both ends reachable.
    float Range(float min, float max);
    // A value in [0, 1], both ends reachable.
    float Value();
    uint64_t NextU64();

private:
    uint64_t state_[4]{};
};

}  // namespace engine
