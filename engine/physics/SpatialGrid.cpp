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
        return static_cast<int32_t>(
            std::clamp(std::floor(v * inverseCellSize_), -kCellLimit, kCellLimit));
    };
    return {cell(bounds.min.x), cell(bounds.min.y), cell(bounds.max.x), cell(bounds.max.y)};
}

uint32_t SpatialGrid::Bucket(int32_t x, int32_t y) const {
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    return h & bucketMask_;
}

bool SpatialGrid::IsOversized(const CellRange& range) {
    return range.CellCount() > kMaxCellsPerItem;
}

void SpatialGrid::Place(uint32_t item, const CellRange& range, int layer) {
    if (item >= items_.size()) {
        items_.resize(item + 1);
    }
    const bool onALayer = layer >= 0 && layer < 32 && !range.IsEmpty();
    const CellRange binned = onALayer ? range : CellRange{};
    const uint32_t layerBit = onALayer ? 1u << layer : 0u;
    Item& entry = items_[item];
    if (entry.range == binned && entry.layerBit == layerBit) {
        return;
    }
    Unbin(item);
    entry.range = binned;
    entry.layerBit = layerBit;
    Bin(item);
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
    for (std::vector<uint32_t>& items : layerItems_) {
        items.clear();
    }
}

void SpatialGrid::Bin(uint32_t item) {
    const Item& entry = items_[item];
    if (entry.range.IsEmpty()) {
        return;
    }
    std::vector<uint32_t>& layer =
        layerItems_[static_cast<size_t>(std::countr_zero(entry.layerBit))];
    layer.insert(std::lower_bound(layer.begin(), layer.end(), item), item);
    const CellRange& r = entry.range;
    if (IsOversized(r)) {
        oversized_.push_back(item);
        return;
    }
    const size_t cells = static_cast<size_t>(r.CellCount());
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
    const Item& entry = items_[item];
    if (entry.range.IsEmpty()) {
        return;
    }
    std::vector<uint32_t>& layer =
        layerItems_[static_cast<size_t>(std::countr_zero(entry.layerBit))];
    layer.erase(std::lower_bound(layer.begin(), layer.end(), item));
    const CellRange& r = entry.range;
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
    if (++stamp_ == 0) {
        for (Item& item : items_) {
            item.stamp = 0;
        }
        stamp_ = 1;
    }
    return stamp_;
}

void SpatialGrid::Gather(const CellRange& area, std::vector<uint32_t>& out, uint32_t layerMask) {
    if (area.IsEmpty()) {
        return;
    }
    // Checking an item costs far less than visiting a cell (a hash, a chain of entries): when
    // the mask's layers hold fewer than four items per cell of the area, those items are the
    // cheaper answer. Each item is on one layer, so none comes twice.
    int64_t layerItemCount = 0;
    for (uint32_t bits = layerMask; bits != 0; bits &= bits - 1) {
        layerItemCount += static_cast<int64_t>(layerItems_[std::countr_zero(bits)].size());
    }
    if (layerItemCount < 4 * area.CellCount()) {
        for (uint32_t bits = layerMask; bits != 0; bits &= bits - 1) {
            for (uint32_t item : layerItems_[std::countr_zero(bits)]) {
                if (items_[item].range.Meets(area)) {
                    out.push_back(item);
                }
            }
        }
        return;
    }
    // An item touching several cells of the area, or sharing a bucket with one, is met more
    // than once: the stamp lets it through the first time only.
    const uint32_t stamp = NextStamp();
    auto visit = [&](uint32_t item) {
        Item& entry = items_[item];
        if (entry.stamp != stamp && entry.range.Meets(area)) {
            entry.stamp = stamp;
            out.push_back(item);
        }
    };
    for (int32_t y = area.minY; entryCount_ > 0 && y <= area.maxY; ++y) {
        for (int32_t x = area.minX; x <= area.maxX; ++x) {
            for (uint32_t node = buckets_[Bucket(x, y)]; node != kNoNode;
                 node = nodes_[node].next) {
                if ((nodes_[node].layerBit & layerMask) != 0) {
                    visit(nodes_[node].item);
                }
            }
        }
    }
    for (uint32_t item : oversized_) {
        if ((items_[item].layerBit & layerMask) != 0) {
            visit(item);
        }
    }
}

}  // namespace engine
