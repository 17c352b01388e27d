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

void SpatialGrid::Build(const std::vector<CellRange>& ranges,
                        const std::vector<uint32_t>& layerBits) {
    ranges_.assign(ranges.begin(), ranges.end());
    if (layerBits.size() == ranges_.size()) {
        itemBits_.assign(layerBits.begin(), layerBits.end());
    } else {
        itemBits_.assign(ranges_.size(), ~0u);
    }
    layersKnown_ = layerBits.size() == ranges_.size();
    for (std::vector<uint32_t>& items : layerItems_) {
        items.clear();
    }
    for (uint32_t i = 0; layersKnown_ && i < ranges_.size(); ++i) {
        const uint32_t bits = itemBits_[i];
        // An item on no layer (an out-of-range layer number) is found by no mask.
        if (bits == 0 || ranges_[i].IsEmpty()) {
            continue;
        }
        if (!std::has_single_bit(bits)) {
            layersKnown_ = false;
            break;
        }
        layerItems_[static_cast<size_t>(std::countr_zero(bits))].push_back(i);
    }
    stamps_.resize(ranges_.size(), 0);
    oversized_.clear();
    size_t entryCount = 0;
    for (uint32_t i = 0; i < ranges_.size(); ++i) {
        int64_t cells = ranges_[i].CellCount();
        if (cells > kMaxCellsPerItem) {
            oversized_.push_back(i);
        } else {
            entryCount += static_cast<size_t>(cells);
        }
    }
    // About one bucket per entry keeps buckets short whatever the spread of the items.
    const size_t bucketCount = std::bit_ceil(std::max(kMinBuckets, entryCount));
    bucketMask_ = static_cast<uint32_t>(bucketCount - 1);
    bucketStart_.assign(bucketCount + 1, 0);

    auto forEachBinnedCell = [this](auto&& visit) {
        for (uint32_t i = 0; i < ranges_.size(); ++i) {
            const CellRange& r = ranges_[i];
            if (r.CellCount() > kMaxCellsPerItem) {
                continue;
            }
            for (int32_t y = r.minY; y <= r.maxY; ++y) {
                for (int32_t x = r.minX; x <= r.maxX; ++x) {
                    visit(i, Bucket(x, y));
                }
            }
        }
    };
    // Counting sort of (bucket, item) pairs: count, prefix-sum, then place.
    forEachBinnedCell([this](uint32_t, uint32_t bucket) { ++bucketStart_[bucket + 1]; });
    for (size_t b = 0; b < bucketCount; ++b) {
        bucketStart_[b + 1] += bucketStart_[b];
    }
    bucketFill_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    entries_.resize(entryCount);
    entryBits_.resize(entryCount);
    forEachBinnedCell([this](uint32_t item, uint32_t bucket) {
        const uint32_t at = bucketFill_[bucket]++;
        entries_[at] = item;
        entryBits_[at] = itemBits_[item];
    });
}

uint32_t SpatialGrid::NextStamp() {
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
    }
    return stamp_;
}

void SpatialGrid::Gather(const CellRange& area, std::vector<uint32_t>& out, uint32_t layerMask) {
    if (area.IsEmpty()) {
        return;
    }
    const uint32_t stamp = NextStamp();
    auto visit = [&](uint32_t item) {
        if (stamps_[item] != stamp && ranges_[item].Meets(area)) {
            stamps_[item] = stamp;
            out.push_back(item);
        }
    };
    // Checking an item costs far less than visiting a cell (a hash, a bucket, its entries): when
    // the mask's layers hold fewer than four items per cell of the area, those items are the
    // cheaper answer.
    if (layersKnown_ && layerMask != ~0u) {
        int64_t layerItemCount = 0;
        for (uint32_t bits = layerMask; bits != 0; bits &= bits - 1) {
            layerItemCount += static_cast<int64_t>(layerItems_[std::countr_zero(bits)].size());
        }
        if (layerItemCount < 4 * area.CellCount()) {
            for (uint32_t bits = layerMask; bits != 0; bits &= bits - 1) {
                for (uint32_t item : layerItems_[std::countr_zero(bits)]) {
                    visit(item);
                }
            }
            return;
        }
    }
    // An area wider than the buckets are many is cheaper to answer by looking at every item.
    if (area.CellCount() > static_cast<int64_t>(bucketStart_.size())) {
        for (uint32_t i = 0; i < ranges_.size(); ++i) {
            if ((itemBits_[i] & layerMask) != 0) {
                visit(i);
            }
        }
        return;
    }
    for (int32_t y = area.minY; y <= area.maxY; ++y) {
        for (int32_t x = area.minX; x <= area.maxX; ++x) {
            uint32_t bucket = Bucket(x, y);
            for (uint32_t e = bucketStart_[bucket]; e < bucketStart_[bucket + 1]; ++e) {
                if ((entryBits_[e] & layerMask) != 0) {
                    visit(entries_[e]);
                }
            }
        }
    }
    for (uint32_t item : oversized_) {
        if ((itemBits_[item] & layerMask) != 0) {
            visit(item);
        }
    }
}

}  // namespace engine
