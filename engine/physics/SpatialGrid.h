// A uniform grid over the unbounded world plane that bins numbered items by the cells they touch,
// so that finding what lies near a place costs what is there, not what exists. The physics world
// places each collider in it whenever the collider changes cells and asks it for candidates;
// exact tests are its own.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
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
    // Makes room for items numbered below `itemCount`, `perLayer[l]` of them on layer l, binned
    // under `cellEntries` cells in all, so that placing them allocates nothing.
    void Reserve(size_t itemCount, const std::array<size_t, 32>& perLayer, size_t cellEntries);
    // The most cells that bounds of this size can touch wherever they are placed (0 for bounds
    // that are not finite, or so large that the item would be kept apart from the cells).
    size_t MostCellsTouched(const Bounds2D& bounds) const;

    // Calls `visit(item)` for every item whose range meets `area` and whose layer is in
    // `layerMask`, each once and in no particular order. `visit` must not place items.
    template <class Visit>
    void ForEachMeeting(const CellRange& area, uint32_t layerMask, Visit&& visit);
    // The same, appending the items to `out`.
    void Gather(const CellRange& area, std::vector<uint32_t>& out, uint32_t layerMask = ~0u) {
        ForEachMeeting(area, layerMask, [&out](uint32_t item) { out.push_back(item); });
    }

private:
    static constexpr uint32_t kNoNode = ~0u;
    // How many items of a layer's list cost as much to check as one cell of the area to visit.
    static constexpr int64_t kItemsPerCellVisit = 16;

    struct Item {
        // The cells it is binned under; empty when it is out of the grid.
        CellRange range;
        // Its layer's mask bit; zero when it is out.
        uint32_t layerBit = 0;
        // An item already gathered by the current call carries the call's stamp.
        uint32_t stamp = 0;
    };
    // An item in its layer's list, with its range beside it so that a look through the list
    // reads one array.
    struct LayerEntry {
        uint32_t item;
        CellRange range;
        bool operator<(uint32_t other) const { return item < other; }
    };
    // One cell of one item, chained with the other entries of the cell's bucket.
    struct Node {
        uint32_t item;
        uint32_t layerBit;
        uint32_t next;
    };

    static bool IsOversized(const CellRange& range);
    uint32_t Bucket(int32_t x, int32_t y) const {
        uint32_t h =
            static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
        h ^= h >> 15;
        return h & bucketMask_;
    }
    // Puts the item, whose range is set, into its layer's list and its cells.
    void Bin(uint32_t item);
    // Takes the item out of its layer's list and its cells, before its range changes.
    void Unbin(uint32_t item);
    // The same for its cells only (or the oversized list); its range is not empty.
    void BinCells(uint32_t item);
    void UnbinCells(uint32_t item);
    // The binned item's entry in its layer's list.
    std::vector<LayerEntry>::iterator LayerEntryOf(uint32_t item);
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
    std::array<std::vector<LayerEntry>, 32> layerItems_;
    uint32_t stamp_ = 0;
};

template <class Visit>
void SpatialGrid::ForEachMeeting(const CellRange& areaToMeet, uint32_t layerMask, Visit&& visit) {
    // A copy that `visit` cannot be thought to change, so the loops below keep it in registers.
    const CellRange area = areaToMeet;
    if (area.IsEmpty()) {
        return;
    }
    // Checking an item of a layer's list costs far less than visiting a cell (a hash, a chain of
    // entries scattered in memory, each item met once per cell it touches): when the mask's
    // layers hold fewer than kItemsPerCellVisit items per cell of the area, those items are the
    // cheaper answer. Each item is on one layer, so none comes twice, and they come in order.
    int64_t layerItemCount = 0;
    for (uint32_t bits = layerMask; bits != 0; bits &= bits - 1) {
        layerItemCount += static_cast<int64_t>(layerItems_[std::countr_zero(bits)].size());
    }
    // An area of the grid's whole reach holds about 2^60 cells: capped so the product fits.
    const int64_t cells =
        std::min(area.CellCount(), std::numeric_limits<int64_t>::max() / kItemsPerCellVisit);
    if (layerItemCount < kItemsPerCellVisit * cells) {
        for (uint32_t bits = layerMask; bits != 0; bits &= bits - 1) {
            // The lists hold only binned items, whose ranges are not empty.
            for (const LayerEntry& entry : layerItems_[std::countr_zero(bits)]) {
                if (entry.range.MeetsWhenNeitherIsEmpty(area)) {
                    visit(entry.item);
                }
            }
        }
        return;
    }
    // An item touching several cells of the area, or sharing a bucket with one, is met more
    // than once: the stamp lets it through the first time only.
    const uint32_t stamp = NextStamp();
    auto visitOnce = [&](uint32_t item) {
        Item& entry = items_[item];
        if (entry.stamp != stamp && entry.range.Meets(area)) {
            entry.stamp = stamp;
            visit(item);
        }
    };
    for (int32_t y = area.minY; entryCount_ > 0 && y <= area.maxY; ++y) {
        for (int32_t x = area.minX; x <= area.maxX; ++x) {
            for (uint32_t node = buckets_[Bucket(x, y)]; node != kNoNode;
                 node = nodes_[node].next) {
                if ((nodes_[node].layerBit & layerMask) != 0) {
                    visitOnce(nodes_[node].item);
                }
            }
        }
    }
    for (uint32_t item : oversized_) {
        if ((items_[item].layerBit & layerMask) != 0) {
            visitOnce(item);
        }
    }
}

}  // namespace engine
