#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/path/PolylinePath.h"

namespace {

using engine::PolylinePath;
using engine::Vector2;

void ExpectNear(Vector2 actual, Vector2 expected, const char* what, float distance) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what << " at " << distance;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what << " at " << distance;
}

// Right 3, then up 4: length 7 with one corner at distance 3.
const PolylinePath kBend({Vector2{0, 0}, Vector2{3, 0}, Vector2{3, 4}});

TEST(PathTest, QueriesByDistanceClampToTheEnds) {
    EXPECT_FLOAT_EQ(kBend.Length(), 7.0f);
    struct Case {
        float distance;
        Vector2 point;
        Vector2 direction;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {-1.0f, {0, 0}, {1, 0}},
        {0.0f, {0, 0}, {1, 0}},
        {1.5f, {1.5f, 0}, {1, 0}},
        // At the corner the way forward is the outgoing segment's.
        {3.0f, {3, 0}, {0, 1}},
        {5.0f, {3, 2}, {0, 1}},
        {7.0f, {3, 4}, {0, 1}},
        {9.0f, {3, 4}, {0, 1}},
        {nan, {0, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        ExpectNear(kBend.PointAt(c.distance), c.point, "point", c.distance);
        ExpectNear(kBend.DirectionAt(c.distance), c.direction, "direction", c.distance);
        // The normal is the direction turned counter-clockwise: left of the way forward.
        Vector2 d = c.direction;
        ExpectNear(kBend.NormalAt(c.distance), {-d.y, d.x}, "normal", c.distance);
    }
    ExpectNear(kBend.NormalAt(1.0f), {0, 1}, "normal", 1.0f);
    ExpectNear(kBend.NormalAt(5.0f), {-1, 0}, "normal", 5.0f);
}

TEST(PathTest, ClosestDistanceAndPointAroundABend) {
    struct Case {
        Vector2 point;
        float distance;
        Vector2 closest;
    };
    const Case cases[] = {
        {{-2, 1}, 0.0f, {0, 0}},          // Before the start.
        {{1, 1}, 1.0f, {1, 0}},           // Nearer the first leg (1) than the second (2).
        {{4, -1}, 3.0f, {3, 0}},          // Outside the corner: the corner itself.
        {{2.5f, 0.5f}, 2.5f, {2.5f, 0}},  // As near to both legs: the one reached first.
        {{5, 2}, 5.0f, {3, 2}},           // Beside the second leg.
        {{3, 9}, 7.0f, {3, 4}},           // Past the end.
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(kBend.ClosestDistance(c.point), c.distance, 1e-5f)
            << "(" << c.point.x << ", " << c.point.y << ")";
        ExpectNear(kBend.ClosestPoint(c.point), c.closest, "closest", c.distance);
    }
}

TEST(PathTest, LongPathFindsEveryVertexAndMidpoint) {
    // A zigzag of uneven legs: an off-by-one in the segment search shows at once.
    std::vector<Vector2> points;
    for (int i = 0; i < 60; ++i) {
        points.push_back({float(i), (i % 2 == 0) ? 0.0f : float(1 + i % 5)});
    }
    PolylinePath path(points);
    float distance = 0.0f;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        float leg = Vector2::Distance(points[i], points[i + 1]);
        ExpectNear(path.PointAt(distance), points[i], "vertex", distance);
        ExpectNear(path.PointAt(distance + leg / 2), (points[i] + points[i + 1]) / 2, "midpoint",
                   distance);
        ExpectNear(path.DirectionAt(distance + leg / 2), (points[i + 1] - points[i]) / leg,
                   "direction", distance);
        distance += leg;
    }
    EXPECT_NEAR(path.Length(), distance, 1e-3f);
    ExpectNear(path.PointAt(path.Length()), points.back(), "end", distance);
}

TEST(PathTest, DegeneratePathsAnswerWithoutCrashing) {
    PolylinePath empty;
    EXPECT_EQ(empty.Length(), 0.0f);
    EXPECT_EQ(empty.PointAt(3.0f), (Vector2{0, 0}));
    EXPECT_EQ(empty.DirectionAt(3.0f), (Vector2{0, 0}));
    EXPECT_EQ(empty.ClosestDistance({5, 5}), 0.0f);

    PolylinePath single({Vector2{2, 3}});
    EXPECT_EQ(single.Length(), 0.0f);
    EXPECT_EQ(single.PointAt(5.0f), (Vector2{2, 3}));
    EXPECT_EQ(single.NormalAt(5.0f), (Vector2{0, 0}));
    EXPECT_EQ(single.ClosestPoint({9, 9}), (Vector2{2, 3}));

    PolylinePath stacked({Vector2{1, 1}, Vector2{1, 1}});
    EXPECT_EQ(stacked.Length(), 0.0f);
    EXPECT_EQ(stacked.PointAt(1.0f), (Vector2{1, 1}));

    // Repeated points are skipped, so no query ever meets a zero-length segment.
    PolylinePath repeats(
        {Vector2{0, 0}, Vector2{0, 0}, Vector2{2, 0}, Vector2{2, 0}, Vector2{2, 2}});
    EXPECT_FLOAT_EQ(repeats.Length(), 4.0f);
    ExpectNear(repeats.PointAt(1.0f), {1, 0}, "point", 1.0f);
    ExpectNear(repeats.DirectionAt(0.0f), {1, 0}, "direction", 0.0f);
    ExpectNear(repeats.DirectionAt(2.0f), {0, 1}, "direction", 2.0f);
    ExpectNear(repeats.DirectionAt(10.0f), {0, 1}, "direction", 10.0f);
    EXPECT_FLOAT_EQ(repeats.ClosestDistance({3, 1}), 3.0f);
}

TEST(PathTest, CursorQueriesMatchTheFullSearch) {
    // Uneven legs, repeated points and a leg too short to move the running distance.
    std::vector<Vector2> points{{0, 0}, {0, 0}, {2, 0}, {2, 3}, {2, 3}, {5, 3}, {5, 3.000001f}};
    for (int i = 0; i < 20; ++i) {
        points.push_back({6.0f + float(i), float(i % 3)});
    }
    const PolylinePath path(points);
    const PolylinePath shortPath({Vector2{0, 0}, Vector2{1, 0}});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Walking forward in small and large steps, a jump back to the start, a loop past both
    // ends, exact corners, and distances a search cannot order.
    std::vector<float> distances;
    for (float d = -0.5f; d < path.Length() + 1.0f; d += 0.37f) {
        distances.push_back(d);
    }
    const float jumps[] = {2.0f,  5.0f, 10.0f, 0.0f, path.Length(), 3.0f, 2.0f, -4.0f,
                           40.0f, nan,  8.0f,  1e9f, 5.0f,          2.0f, 11.0f};
    distances.insert(distances.end(), std::begin(jumps), std::end(jumps));

    PolylinePath::Cursor cursor;
    for (float d : distances) {
        EXPECT_EQ(path.PointAt(d, cursor), path.PointAt(d)) << d;
        EXPECT_EQ(path.DirectionAt(d, cursor), path.DirectionAt(d)) << d;
        EXPECT_EQ(path.NormalAt(d, cursor), path.NormalAt(d)) << d;
    }
    // A cursor left far along a long path is only a hint on a short one, and back again.
    PolylinePath::Cursor farAlong;
    path.PointAt(path.Length(), farAlong);
    EXPECT_EQ(shortPath.PointAt(0.5f, farAlong), (Vector2{0.5f, 0}));
    EXPECT_EQ(path.PointAt(20.0f, farAlong), path.PointAt(20.0f));
    PolylinePath::Cursor onEmpty;
    EXPECT_EQ(PolylinePath().PointAt(1.0f, onEmpty), (Vector2{0, 0}));
    EXPECT_EQ(PolylinePath({Vector2{2, 3}}).DirectionAt(1.0f, onEmpty), (Vector2{0, 0}));
}

TEST(PathTest, PointsInDepthKeepOnlyThePlane) {
    PolylinePath path = PolylinePath::FromPositions({{0, 0, 5}, {0, 2, -5}});
    EXPECT_FLOAT_EQ(path.Length(), 2.0f);
    ExpectNear(path.PointAt(1.0f), {0, 1}, "point", 1.0f);
}

}  // namespace
