/*
 * Samples a gradient whose colour and alpha keys are separate tracks with their own times. The
 * constructor sorts both tracks, which the shared binary search needs. Evaluate then finds a
 * segment in each track that has keys and blends it independently of the other.
 */
#include "engine/math/Gradient.h"

#include <algorithm>

namespace engine {

namespace {

// The two keys around `time` (keys sorted by time) and how far it lies from the first toward the
// second; outside the keys both are the nearest end key.
template <typename Key>
struct Segment {
    const Key* from;
    const Key* to;
    float t;
};

// The keys must not be empty, since both ends are read at once; Evaluate checks this before each
// call. The result points into the vector, so it is valid only while the keys stay unchanged.
template <typename Key>
Segment<Key> FindSegment(const std::vector<Key>& keys, float time) {
    if (time <= keys.front().time) {
        return {&keys.front(), &keys.front(), 0.0f};
    }
    if (time >= keys.back().time) {
        return {&keys.back(), &keys.back(), 0.0f};
    }
    auto upper = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Key& key) { return t < key.time; });
    const Key& to = *upper;
    const Key& from = *(upper - 1);
    const float span = to.time - from.time;
    // Between keys at 0.2 and 0.6, time 0.3 gives 0.1 / 0.4 = 0.25.
    return {&from, &to, span > 0.0f ? (time - from.time) / span : 1.0f};
}

template <typename Key>
void SortByTime(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
    : colorKeys_(std::move(colorKeys)), alphaKeys_(std::move(alphaKeys)) {
    SortByTime(colorKeys_);
    SortByTime(alphaKeys_);
}

Color Gradient::Evaluate(float time) const {
    time = std::clamp(time, 0.0f, 1.0f);
    Color result = Color::White();
    if (!colorKeys_.empty()) {
        auto segment = FindSegment(colorKeys_, time);
        result = Color::Lerp(segment.from->color, segment.to->color, segment.t);
    }
    // Drops whatever alpha the colour keys carry, so that opacity comes from the alpha keys alone.
    result.a = 1.0f;
    if (!alphaKeys_.empty()) {
        auto segment = FindSegment(alphaKeys_, time);
        result.a = segment.from->alpha + (segment.to->alpha - segment.from->alpha) * segment.t;
    }
    return result;
}

}  // namespace engine
