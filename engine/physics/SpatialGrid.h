// A uniform grid over the unbounded world plane that bins numbered items by the cells they touch,
// so that finding what lies near a place costs what is there, not what exists. The physics world
// rebuilds it when colliders change cells and asks it for candidates; exact tests are its own.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/Bounds2D.h"
#include "engine/physics/CellRange.h"

namespace engine {

class SpatialGrid {
public:
    explicit SpatialGrid(float cellSize = 1.0f) { SetCellSize(cellSize); }

    float CellSize() const { return cellSize_; }
    // Sizes that are not positive and finite are refused; the grid keeps its size. Ranges taken
    // before a change are stale: rebuild from fresh ones.
    bool SetCellSize(float cellSize);

    // The cells that the bounds touch; far coordinates are clamped to the grid's reach, so a huge
    // or far shape still has a finite range. Bounds with a NaN give the empty range.
    CellRange RangeOf(const Bounds2D& bounds) const;

    // Rebins items 0..ranges.size()-1 by their ranges; an item with an empty range is left out.
    // `layerBits` (one per item, or empty for all bits set) are what Gather's mask looks at.
    // Storage is reused, so rebuilding a grid of the same size allocates nothing.
    void Build(const std::vector<CellRange>& ranges, const std::vector<uint32_t>& layerBits = {});

    // Appends every item whose range meets `area` and whose layer bits meet `layerMask`, each
    // once and in no particular order. Items whose cells only share a hash bucket with the area
    // may come too: callers test exactly. The mask is checked before anything else, so the wide
    // ranges of other layers' triggers cost a query little.
    void Gather(const CellRange& area, std::vector<uint32_t>& out, uint32_t layerMask = ~0u);

private:
    uint32_t Bucket(int32_t x, int32_t y) const;
    uint32_t NextStamp();

    float cellSize_ = 1.0f;
    float inverseCellSize_ = 1.0f;
    std::vector<CellRange> ranges_;
    // Items that touch more cells than is worth binning: every gather looks at them.
    std::vector<uint32_t> oversized_;
    // Bucket b holds entries_[bucketStart_[b] .. bucketStart_[b + 1]).
    std::vector<uint32_t> bucketStart_;
    std::vector<uint32_t> bucketFill_;
    std::vector<uint32_t> entries_;
    // The layer bits of each entry's item, beside it, and of each item.
    std::vector<uint32_t> entryBits_;
    std::vector<uint32_t> itemBits_;
    // Items by layer, when every item has one layer bit: a query of few layers with a wide area
    // (a tower's range looking for enemies) reads those items instead of many cells.
    std::array<std::vector<uint32_t>, 32> layerItems_;
    bool layersKnown_ = false;
    uint32_t bucketMask_ = 0;
    // An item already gathered by the current call carries the call's stamp.
    std::vector<uint32_t> stamps_;
    uint32_t stamp_ = 0;
};

}  // namespace engine
