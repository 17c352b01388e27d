// A rectangle of grid cells, inclusive at both ends: the cells that a collider or a query
// touches. An empty range touches nothing.
#pragma once

#include <cstdint>

namespace engine {

struct CellRange {
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = -1;
    int32_t maxY = -1;

    constexpr bool IsEmpty() const { return maxX < minX || maxY < minY; }
    constexpr int64_t CellCount() const {
        return IsEmpty() ? 0 : (int64_t{maxX} - minX + 1) * (int64_t{maxY} - minY + 1);
    }
    constexpr bool Meets(const CellRange& o) const {
        return !IsEmpty() && !o.IsEmpty() && MeetsWhenNeitherIsEmpty(o);
    }
    // For loops over ranges known not to be empty, which need not check it for every pair.
    constexpr bool MeetsWhenNeitherIsEmpty(const CellRange& o) const {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
    constexpr bool operator==(const CellRange&) const = default;
};

}  // namespace engine
