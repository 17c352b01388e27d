#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/CellRange.h"
#include "engine/physics/SpatialGrid.h"

// The grid is kept up to date item by item as colliders move. Whatever sequence of moves got it
// to its state, it must answer exactly what the items' final places give.

namespace {

using engine::CellRange;
using engine::SpatialGrid;

struct Placed {
    CellRange range;
    int layer = 0;
};

// What a gather must find: every item on a layer of the mask whose range meets the area.
std::vector<uint32_t> PlainGather(const std::vector<Placed>& items, const CellRange& area,
                                  uint32_t mask) {
    std::vector<uint32_t> found;
    for (uint32_t i = 0; i < items.size(); ++i) {
        const int layer = items[i].layer;
        if (layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0 && items[i].range.Meets(area)) {
            found.push_back(i);
        }
    }
    return found;
}

std::vector<uint32_t> SortedGather(SpatialGrid& grid, const CellRange& area, uint32_t mask) {
    std::vector<uint32_t> found;
    grid.Gather(area, found, mask);
    std::sort(found.begin(), found.end());
    return found;
}

// Single cells over the crowd (answered from the cells, the masked layers holding many items
// per cell) and wide areas (answered from the layers' item lists), under several masks.
void ExpectSameAnswers(SpatialGrid& grid, const std::vector<Placed>& items,
                       const std::string& what) {
    std::vector<CellRange> areas;
    for (int y = -12; y <= 12; ++y) {
        for (int x = -12; x <= 12; ++x) {
            areas.push_back({x, y, x, y});
        }
    }
    areas.push_back({-12, -12, 12, 12});
    areas.push_back({-3, -2, 4, 1});
    areas.push_back({-1000, 5, 1000, 5});
    for (uint32_t mask : {~0u, 1u << 0, 1u << 1, (1u << 1) | (1u << 2), 0u}) {
        for (const CellRange& area : areas) {
            ASSERT_EQ(SortedGather(grid, area, mask), PlainGather(items, area, mask))
                << what << ": area " << area.minX << "," << area.minY << ".." << area.maxX << ","
                << area.maxY << " mask " << mask;
        }
    }
}

TEST(PhysicsIncrementalGridTest, MovedItemsAreFoundWhereTheyEndedUp) {
    struct Case {
        const char* what;
        // The moving item's places, in turn, starting from nowhere.
        std::vector<Placed> moves;
    };
    const Case cases[] = {
        {"stays in its cell", {{{2, 2, 2, 2}, 0}, {{2, 2, 2, 2}, 0}}},
        {"into the next cell", {{{2, 2, 2, 2}, 0}, {{3, 2, 3, 2}, 0}}},
        {"across several cells", {{{2, 2, 2, 2}, 0}, {{-9, 7, -9, 7}, 0}}},
        {"grows over its neighbours and shrinks back",
         {{{2, 2, 2, 2}, 0}, {{1, 1, 3, 4}, 0}, {{3, 4, 3, 4}, 0}}},
        // 64 cells over the 64 buckets of a small grid: some of its cells share a bucket.
        {"over many cells sharing buckets", {{{0, 0, 0, 0}, 1}, {{-4, -4, 3, 3}, 1}}},
        {"too wide to bin and back",
         {{{2, 2, 2, 2}, 0}, {{-20, -20, 20, 20}, 0}, {{5, 5, 6, 6}, 0}}},
        {"taken out", {{{2, 2, 2, 2}, 0}, {{}, 0}}},
        {"taken out and put back", {{{2, 2, 2, 2}, 0}, {{}, 0}, {{2, 2, 2, 2}, 0}}},
        {"to another layer", {{{2, 2, 2, 2}, 0}, {{2, 2, 2, 2}, 2}}},
        {"to another layer and cell", {{{2, 2, 2, 2}, 1}, {{-1, 0, 0, 0}, 2}}},
        {"to no layer and back", {{{2, 2, 2, 2}, 0}, {{2, 2, 2, 2}, 40}, {{2, 2, 2, 2}, 1}}},
    };
    for (const Case& c : cases) {
        SpatialGrid grid;
        std::vector<Placed> items;
        // A crowd the mover passes through: on layers 0 and 1, several per cell.
        for (int i = 0; i < 120; ++i) {
            const int x = i % 11 - 5;
            const int y = (i / 11) % 7 - 3;
            items.push_back({{x, y, x + i % 2, y}, i % 3 == 0 ? 1 : 0});
            grid.Place(i, items.back().range, items.back().layer);
        }
        const uint32_t mover = static_cast<uint32_t>(items.size());
        items.emplace_back();
        for (const Placed& move : c.moves) {
            grid.Place(mover, move.range, move.layer);
            items[mover] = move;
        }
        ExpectSameAnswers(grid, items, c.what);
    }
}

// The buckets are resized as the binned cells outgrow them; the items already placed, the ones
// moved meanwhile and those placed after must all be found.
TEST(PhysicsIncrementalGridTest, GrowingCrowdsAndClearingKeepEveryItemFindable) {
    SpatialGrid grid;
    std::vector<Placed> items;
    for (int i = 0; i < 400; ++i) {
        const int x = (i * 7) % 23 - 11;
        const int y = (i * 5) % 19 - 9;
        items.push_back({{x, y, x + i % 3, y + i % 2}, i % 3});
        grid.Place(i, items.back().range, items.back().layer);
        // Every tenth item so far steps aside as the crowd grows.
        if (i % 10 == 9) {
            Placed& earlier = items[static_cast<size_t>(i / 2)];
            earlier.range = {earlier.range.minX + 1, earlier.range.minY, earlier.range.maxX + 1,
                             earlier.range.maxY};
            grid.Place(static_cast<uint32_t>(i / 2), earlier.range, earlier.layer);
        }
    }
    ExpectSameAnswers(grid, items, "after growing");

    // Cleared for a renumbering, then half placed again under new numbers.
    grid.Clear();
    ExpectSameAnswers(grid, {}, "cleared");
    std::vector<Placed> renumbered(items.begin() + 200, items.end());
    for (uint32_t i = 0; i < renumbered.size(); ++i) {
        grid.Place(i, renumbered[i].range, renumbered[i].layer);
    }
    ExpectSameAnswers(grid, renumbered, "placed again after clearing");

    // A new cell size empties the grid too: ranges in the old cells mean nothing any more.
    ASSERT_TRUE(grid.SetCellSize(2.0f));
    ExpectSameAnswers(grid, {}, "after a new cell size");
}

}  // namespace
