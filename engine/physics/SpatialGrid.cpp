/*
 * Keeps numbered items findable by place in two parallel structures: chains of cell entries hashed
 * into buckets, and a sorted list per layer. Place compares an item's new range and layer with its
 * record in items_, then unbins by the old record and bins by the new one. Unbinning walks the
 * same cells as binning did, so a record must not change while its cells are chained; Rehash
 * rebuilds the chains from the records alone.
 */
#include "engine/physics/SpatialGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

namespace {
// Cell coordinates stay well inside int32 so that range sizes cannot overflow.
constexpr float kCellLimit = 1 << 29;
// An item touching more cells than this is kept apart instead of filling the buckets.
constexpr int64_t kMaxCellsPerItem = 64;
constexpr size_t kMinBuckets = 64;
}  // namespace

bool SpatialGrid::SetCellSize(float cellSize) {
    // Written as a negated comparison so that a NaN, which is not greater than zero either, is
    // refused as well.
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize)) {
        return false;
    }
    cellSize_ = cellSize;
    inverseCellSize_ = 1.0f / cellSize;
    Clear();
    return true;
}

CellRange SpatialGrid::RangeOf(const Bounds2D& bounds) const {
    if (std::isnan(bounds.min.x) || std::isnan(bounds.min.y) || std::isnan(bounds.max.x) ||
        std::isnan(bounds.max.y)) {
        return {};
    }
    auto cell = [this](float v) {
        // Floor keeps negative cells apart where a plain cast would not: with cell size 2, -1
        // becomes -0.5 and falls in cell -1, not 0. Clamping comes before the cast because
        // converting an out-of-range float to an integer is undefined.
        return static_cast<int32_t>(
            std::clamp(std::floor(v * inverseCellSize_), -kCellLimit, kCellLimit));
    };
    return {cell(bounds.min.x), cell(bounds.min.y), cell(bounds.max.x), cell(bounds.max.y)};
}

bool SpatialGrid::IsOversized(const CellRange& range) {
    return range.CellCount() > kMaxCellsPerItem;
}

void SpatialGrid::Place(uint32_t item, const CellRange& range, int layer) {
    if (item >= items_.size()) {
        items_.resize(item + 1);
    }
    // The layer is checked before the shift, which is undefined for 32 and above. An item left out
    // gets both an empty range and a zero bit.
    const bool onALayer = layer >= 0 && layer < 32 && !range.IsEmpty();
    const CellRange binned = onALayer ? range : CellRange{};
    const uint32_t layerBit = onALayer ? 1u << layer : 0u;
    Item& entry = items_[item];
    if (entry.range == binned && entry.layerBit == layerBit) {
        return;
    }
    if (entry.layerBit == layerBit && !entry.range.IsEmpty() && !binned.IsEmpty()) {
        // Moved on its layer (an enemy walking into the next cell): its entry keeps its place
        // in the layer's list, so a crowd's moves do not shift the list about.
        UnbinCells(item);
        // Only now may the range change: UnbinCells found the old buckets from it. The layer
        // entry's copy must follow, since queries test that one.
        entry.range = binned;
        LayerEntryOf(item)->range = binned;
        BinCells(item);
        return;
    }
    Unbin(item);
    entry.range = binned;
    entry.layerBit = layerBit;
    Bin(item);
}

std::vector<SpatialGrid::LayerEntry>::iterator SpatialGrid::LayerEntryOf(uint32_t item) {
    std::vector<LayerEntry>& layer =
        layerItems_[static_cast<size_t>(std::countr_zero(items_[item].layerBit))];
    return std::lower_bound(layer.begin(), layer.end(), item);
}

void SpatialGrid::Clear() {
    for (Item& item : items_) {
        item = {.range = {}, .layerBit = 0, .stamp = item.stamp};
    }
    std::fill(buckets_.begin(), buckets_.end(), kNoNode);
    nodes_.clear();
    freeNode_ = kNoNode;
    entryCount_ = 0;
    oversized_.clear();
    for (std::vector<LayerEntry>& entries : layerItems_) {
        entries.clear();
    }
}

void SpatialGrid::Reserve(size_t itemCount, const std::array<size_t, 32>& perLayer,
                          size_t cellEntries) {
    if (items_.size() < itemCount) {
        items_.resize(itemCount);
    }
    oversized_.reserve(itemCount);
    for (size_t layer = 0; layer < perLayer.size(); ++layer) {
        layerItems_[layer].reserve(perLayer[layer]);
    }
    if (buckets_.size() < cellEntries) {
        Rehash(cellEntries);
    }
}

size_t SpatialGrid::MostCellsTouched(const Bounds2D& bounds) const {
    const float width = (bounds.max.x - bounds.min.x) * inverseCellSize_;
    const float height = (bounds.max.y - bounds.min.y) * inverseCellSize_;
    // Bounds w cells wide touch at most floor(w) + 2 columns of cells, wherever they lie.
    if (!(width >= 0.0f && height >= 0.0f && width < kMaxCellsPerItem &&
          height < kMaxCellsPerItem)) {
        return 0;
    }
    // A width of 1.5 cells and a height of 0.5 give (1 + 2) * (0 + 2) = 6.
    const int64_t cells = (static_cast<int64_t>(width) + 2) * (static_cast<int64_t>(height) + 2);
    return cells > kMaxCellsPerItem ? 0 : static_cast<size_t>(cells);
}

void SpatialGrid::Bin(uint32_t item) {
    const Item& entry = items_[item];
    if (entry.range.IsEmpty()) {
        return;
    }
    std::vector<LayerEntry>& layer =
        layerItems_[static_cast<size_t>(std::countr_zero(entry.layerBit))];
    // Inserting at the lower bound keeps the list in item order, which LayerEntryOf's binary
    // search relies on.
    layer.insert(std::lower_bound(layer.begin(), layer.end(), item),
                 {.item = item, .range = entry.range});
    BinCells(item);
}

void SpatialGrid::BinCells(uint32_t item) {
    const CellRange& r = items_[item].range;
    if (IsOversized(r)) {
        oversized_.push_back(item);
        return;
    }
    const size_t cells = static_cast<size_t>(r.CellCount());
    // Keeps at least one bucket per entry: 60 entries in 64 buckets plus 9 cells make 69, so the
    // table grows to 128. It starts without buckets, so the first cells binned also take this path
    // before a bucket is indexed.
    if (entryCount_ + cells > buckets_.size()) {
        // Chains every binned item, this one included.
        Rehash(entryCount_ + cells);
        return;
    }
    for (int32_t y = r.minY; y <= r.maxY; ++y) {
        for (int32_t x = r.minX; x <= r.maxX; ++x) {
            AddNode(item, Bucket(x, y));
        }
    }
}

void SpatialGrid::Unbin(uint32_t item) {
    if (items_[item].range.IsEmpty()) {
        return;
    }
    std::vector<LayerEntry>& layer =
        layerItems_[static_cast<size_t>(std::countr_zero(items_[item].layerBit))];
    layer.erase(LayerEntryOf(item));
    UnbinCells(item);
}

void SpatialGrid::UnbinCells(uint32_t item) {
    const CellRange& r = items_[item].range;
    if (IsOversized(r)) {
        std::erase(oversized_, item);
        return;
    }
    for (int32_t y = r.minY; y <= r.maxY; ++y) {
        for (int32_t x = r.minX; x <= r.maxX; ++x) {
            RemoveNode(item, Bucket(x, y));
        }
    }
}

void SpatialGrid::AddNode(uint32_t item, uint32_t bucket) {
    uint32_t node = freeNode_;
    if (node != kNoNode) {
        freeNode_ = nodes_[node].next;
    } else {
        node = static_cast<uint32_t>(nodes_.size());
        nodes_.emplace_back();
    }
    nodes_[node] = {.item = item, .layerBit = items_[item].layerBit, .next = buckets_[bucket]};
    buckets_[bucket] = node;
    ++entryCount_;
}

void SpatialGrid::RemoveNode(uint32_t item, uint32_t bucket) {
    // Two cells of one item may share a bucket: taking out one of its nodes per cell leaves
    // the right number either way.
    uint32_t* link = &buckets_[bucket];
    // The link is whichever index leads to the node, the bucket's head or the previous node's
    // next, so one write unhooks it. Nothing tests for the chain's end: the item must be in this
    // bucket.
    while (nodes_[*link].item != item) {
        link = &nodes_[*link].next;
    }
    const uint32_t node = *link;
    *link = nodes_[node].next;
    nodes_[node].next = freeNode_;
    freeNode_ = node;
    --entryCount_;
}

void SpatialGrid::Rehash(size_t entryCount) {
    // A power of two, so that Bucket can reduce a hash with a mask.
    const size_t bucketCount = std::bit_ceil(std::max(kMinBuckets, entryCount));
    bucketMask_ = static_cast<uint32_t>(bucketCount - 1);
    buckets_.assign(bucketCount, kNoNode);
    nodes_.clear();
    nodes_.reserve(bucketCount);
    freeNode_ = kNoNode;
    entryCount_ = 0;
    for (uint32_t item = 0; item < items_.size(); ++item) {
        const CellRange& r = items_[item].range;
        if (r.IsEmpty() || IsOversized(r)) {
            continue;
        }
        for (int32_t y = r.minY; y <= r.maxY; ++y) {
            for (int32_t x = r.minX; x <= r.maxX; ++x) {
                AddNode(item, Bucket(x, y));
            }
        }
    }
}

uint32_t SpatialGrid::NextStamp() {
    // Zero is the stamp of items not yet visited, so it is never handed out. When the counter
    // wraps, old stamps are wiped; otherwise one left from long ago could equal a new one and hide
    // its item.
    if (++stamp_ == 0) {
        for (Item& item : items_) {
            item.stamp = 0;
        }
        stamp_ = 1;
    }
    return stamp_;
}

}  // namespace engine
