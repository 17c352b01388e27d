// A uniform grid over the unbounded world plane that bins numbered items by the cells they touch,
// so that finding what lies near a place costs what is there, not what exists. The physics world
// places each collider in it whenever the collider changes cells and asks it for candidates;
// exact tests are its own.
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
    // Sizes that are not positive and finite are refused; the grid keeps its size. A new size
    // empties the grid, since every range was taken in the old cells: place the items again.
    bool SetCellSize(float cellSize);

    // The cells that the bounds touch; far coordinates are clamped to the grid's reach, so a huge
    // or far shape still has a finite range. Bounds with a NaN give the empty range.
    CellRange RangeOf(const Bounds2D& bounds) const;

    // Bins the item under the cells of `range` on `layer`, taking it out of wherever it was. An
    // empty range, or a layer outside 0..31 (which no mask accepts), leaves it out of the grid.
    // Only the cells that an item leaves and enters are touched, and their storage is reused:
    // moving items about allocates nothing once the grid has held its largest crowd.
    void Place(uint32_t item, const CellRange& range, int layer);
    // Takes every item out, keeping the storage; for when the items are numbered anew.
    void Clear();

    // Appends every item whose range meets `area` and whose layer is in `layerMask`, each once
    // and in no particular order.
    void Gather(const CellRange& area, std::vector<uint32_t>& out, uint32_t layerMask = ~0u);

private:
    static constexpr uint32_t kNoNode = ~0u;

    struct Item {
        // The cells it is binned under; empty when it is out of the grid.
        CellRange range;
        // Its layer's mask bit; zero when it is out.
        uint32_t layerBit = 0;
        // An item already gathered by the current call carries the call's stamp.
        uint32_t stamp = 0;
    };
    // One cell of one item, chained with the other entries of the cell's bucket.
    struct Node {
        uint32_t item;
        uint32_t layerBit;
        uint32_t next;
    };

    static bool IsOversized(const CellRange& range);
    uint32_t Bucket(int32_t x, int32_t y) const;
    // Puts the item, whose range is set, into its layer's list and its cells.
    void Bin(uint32_t item);
    // Takes the item out of its layer's list and its cells, before its range changes.
    void Unbin(uint32_t item);
    void AddNode(uint32_t item, uint32_t bucket);
    void RemoveNode(uint32_t item, uint32_t bucket);
    // Sizes the buckets for `entryCount` entries and chains every binned item's cells anew.
    void Rehash(size_t entryCount);
    uint32_t NextStamp();

    float cellSize_ = 1.0f;
    float inverseCellSize_ = 1.0f;
    std::vector<Item> items_;
    // The first node of each bucket's chain. There are at least as many buckets as entries, so
    // chains stay short whatever the spread of the items.
    std::vector<uint32_t> buckets_;
    uint32_t bucketMask_ = 0;
    // Nodes in use are chained from the buckets; the others from freeNode_, for reuse.
    std::vector<Node> nodes_;
    uint32_t freeNode_ = kNoNode;
    size_t entryCount_ = 0;
    // Items that touch more cells than is worth binning: every gather of their layer looks at
    // them.
    std::vector<uint32_t> oversized_;
    // Binned items by layer, in increasing order: a query of few layers with a wide area (a
    // tower's range looking for enemies) reads those items instead of many cells.
    std::array<std::vector<uint32_t>, 32> layerItems_;
    uint32_t stamp_ = 0;
};

}  // namespace engine
