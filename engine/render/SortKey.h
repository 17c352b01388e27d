// Where one drawable (a sprite, a drawing group or a canvas) stands in the back-to-front order:
// its sorting layer, its order in that layer, its depth and its creation index. Lower layers and
// orders draw first; at equal layer and order the farther one (greater world z) draws first, then
// the one created first, so the order never depends on the tree walk.
#pragma once

#include <cstdint>

namespace engine {

struct SortKey {
    int layer = 0;
    int order = 0;
    float depth = 0.0f;
    uint64_t creation = 0;

    constexpr bool operator==(const SortKey&) const = default;

    // True when this drawable is drawn before (behind) the other.
    constexpr bool DrawsBefore(const SortKey& other) const {
        if (layer != other.layer) {
            return layer < other.layer;
        }
        if (order != other.order) {
            return order < other.order;
        }
        if (depth != other.depth) {
            return depth > other.depth;
        }
        return creation < other.creation;
    }

    // A process-wide counter: drawables of every runtime share it, which only matters for order.
    static uint64_t NextCreationIndex() {
        static uint64_t next = 0;
        return ++next;
    }
};

}  // namespace engine
