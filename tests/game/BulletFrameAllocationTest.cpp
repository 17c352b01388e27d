#include <gtest/gtest.h>

#include "tests/engine/AllocationCounter.h"
#include "tests/support/BulletLoad.h"

namespace {

// The bench's load: every bullet of the pool flying, arriving, hitting with each powerup and
// fired again, with kills and new lives among the enemies; such frames allocate nothing.
TEST(BulletFrameAllocationTest, FramesWithTheWholePoolInFlightAllocateNothing) {
    BulletLoad load;
    load.Build();
    int frame = 0;
    for (; frame < 120; ++frame) {
        load.Frame(frame);
    }
    CountAllocations allocations;
    int arrivals = 0;
    for (; frame < 240; ++frame) {
        load.Frame(frame);
        arrivals += load.Bullets().IdleCount();
    }
    EXPECT_EQ(allocations.Count(), 0);
    // Each frame starts with the pool empty, so the idle bullets after it are its arrivals.
    EXPECT_GT(arrivals, 100);
}

}  // namespace
