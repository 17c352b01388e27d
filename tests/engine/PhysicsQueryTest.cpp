/*
 * Checks shape overlaps and the point and circle queries of the physics world. The first test
 * compares WorldShape pairs directly, with no world involved. The others build objects in the
 * fixture's runtime, query its world and compare the names of the objects hit. Many queries run
 * with no step before them, because a query has to reflect transforms, flags and destruction as
 * they stand at that moment. The order of the expected names matters too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldShape.h"
#include "engine/scene/SceneObject.h"

namespace {

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::ContactFilter;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector2;
using engine::WorldShape;

TEST(PhysicsShapeTest, OverlapsOfCirclesAndBoxes) {
    const Vector2 x{1, 0};
    const Vector2 diagonal = Vector2{1, 1}.Normalized();
    struct Case {
        const char* what;
        WorldShape a;
        WorldShape b;
        bool overlap;
    };
    // A box is given by its centre, half extents and the direction of its own x axis. From corner
    // (1, 0.5) to (1.3, 0.8) is about 0.42, within radius 0.5; to (1.4, 0.9) it is 0.57. The
    // turned box reaches 1.41 along x, so 1.3 is inside, but (0.9, 0.9) lies 1.27 along its own
    // axis, past the half extent 1. On the diagonal the square ends at 1.41 and the diamonds begin
    // at 1.55 and 1.34.
    const Case cases[] = {
        {"circles touching", WorldShape::Circle({0, 0}, 1), WorldShape::Circle({2, 0}, 1), true},
        {"circles apart", WorldShape::Circle({0, 0}, 1), WorldShape::Circle({2.01f, 0}, 1), false},
        {"circle on box edge", WorldShape::Box({0, 0}, {1, 0.5f}, x),
         WorldShape::Circle({1.5f, 0}, 0.5f), true},
        {"circle beside box edge", WorldShape::Box({0, 0}, {1, 0.5f}, x),
         WorldShape::Circle({1.6f, 0}, 0.5f), false},
        {"circle over box corner", WorldShape::Box({0, 0}, {1, 0.5f}, x),
         WorldShape::Circle({1.3f, 0.8f}, 0.5f), true},
        // Their bounds overlap, the corner is farther than the radius.
        {"circle off box corner", WorldShape::Box({0, 0}, {1, 0.5f}, x),
         WorldShape::Circle({1.4f, 0.9f}, 0.5f), false},
        {"circle inside box", WorldShape::Box({0, 0}, {3, 3}, x), WorldShape::Circle({1, 1}, 0.1f),
         true},
        {"point in turned box tip", WorldShape::Box({0, 0}, {1, 1}, diagonal),
         WorldShape::Circle({1.3f, 0}, 0), true},
        {"point in unturned corner of turned box", WorldShape::Box({0, 0}, {1, 1}, diagonal),
         WorldShape::Circle({0.9f, 0.9f}, 0), false},
        {"point on box edge", WorldShape::Box({0, 0}, {1, 1}, x), WorldShape::Circle({1, 0.3f}, 0),
         true},
        {"boxes sharing an edge", WorldShape::Box({0, 0}, {1, 1}, x),
         WorldShape::Box({2, 0.5f}, {1, 1}, x), true},
        {"boxes apart", WorldShape::Box({0, 0}, {1, 1}, x), WorldShape::Box({2.1f, 0}, {1, 1}, x),
         false},
        // A diamond near the square's corner: bounds overlap, a diagonal axis separates them.
        {"diamond off square corner", WorldShape::Box({0, 0}, {1, 1}, x),
         WorldShape::Box({1.45f, 1.45f}, {0.5f, 0.5f}, diagonal), false},
        {"diamond into square corner", WorldShape::Box({0, 0}, {1, 1}, x),
         WorldShape::Box({1.3f, 1.3f}, {0.5f, 0.5f}, diagonal), true},
        {"negative radius is a point", WorldShape::Circle({0, 0}, -5),
         WorldShape::Circle({0.5f, 0}, 0.4f), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlap) << c.what;
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlap) << c.what << " (swapped)";
    }
}

class PhysicsQueryTest : public ::testing::Test {
protected:
    // Places the object before attaching the component, and returns the component so that a test
    // can still set its layer, trigger flag or enabled state.
    template <class T, class... Args>
    T& Add(const std::string& name, Vector2 position, Args&&... args) {
        SceneObject& object = runtime.CreateObject(name);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<T>(std::forward<Args>(args)...);
    }
    // Keeps order and duplicates: an object with two colliders hit is named twice.
    std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
        std::vector<std::string> names;
        for (Collider2D* c : colliders) {
            names.push_back(c->Object().Name());
        }
        return names;
    }
    std::vector<std::string> At(Vector2 point, ContactFilter filter = {}) {
        return Names(world().OverlapPoint(point, filter));
    }
    engine::PhysicsWorld& world() { return runtime.Physics(); }

    engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
    using Names_ = std::vector<std::string>;
};

TEST_F(PhysicsQueryTest, CollidersFollowTheirObjectsScaleRotationAndOffset) {
    SceneObject& stretched = runtime.CreateObject("stretched");
    stretched.GetTransform().SetLocalScale({2, 0.5f, 1});
    stretched.AddComponent<CircleCollider2D>(0.5f);  // Radius 0.5 x max(2, 0.5) = 1.

    SceneObject& mirrored = runtime.CreateObject("mirrored");
    mirrored.GetTransform().SetPosition({10, 0});
    // The size of the scale counts, not its sign: 0.5 x 3 spans x from 8.5 to 11.5, which the
    // probes at 11.49 and 8.49 bracket.
    mirrored.GetTransform().SetLocalScale({-3, 1, 1});
    mirrored.AddComponent<CircleCollider2D>(0.5f);  // Radius 1.5.

    SceneObject& turned = runtime.CreateObject("turned");
    turned.GetTransform().SetPosition({20, 0});
    turned.GetTransform().SetRotation(Quaternion::FromZDegrees(90));
    turned.AddComponent<CircleCollider2D>(0.25f).offset = {1, 0};  // Centre at (20, 1).
    // Unturned, this box would hold (20.9, 0). At (20, 0.9) it overlaps the circle, so the name is
    // expected twice, while (20, 1.2) is above the box and hits the circle alone.
    turned.AddComponent<BoxCollider2D>(Vector2{2, 1});  // x in [19.5, 20.5], y in [-1, 1].

    SceneObject& parent = runtime.CreateObject("parent");
    parent.GetTransform().SetPosition({30, 0});
    parent.GetTransform().SetLocalScale({2, 2, 1});
    SceneObject& child = runtime.CreateObject("child", &parent);
    child.GetTransform().SetLocalPosition({1, 0, 0});  // World (32, 0).
    child.AddComponent<BoxCollider2D>(Vector2{1, 3});  // Half extents (1, 3).

    struct Case {
        Vector2 point;
        Names_ found;
    };
    const Case cases[] = {
        {{0.99f, 0}, {"stretched"}},        {{1.01f, 0}, {}},  {{0, 0.99f}, {"stretched"}},
        {{11.49f, 0}, {"mirrored"}},        {{8.49f, 0}, {}},  {{20, 1.2f}, {"turned"}},
        {{20, 0.9f}, {"turned", "turned"}}, {{20.9f, 0}, {}},  {{19.6f, -0.9f}, {"turned"}},
        {{32.99f, 2.99f}, {"child"}},       {{33.01f, 0}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(At(c.point), c.found) << "at (" << c.point.x << ", " << c.point.y << ")";
    }
}

TEST_F(PhysicsQueryTest, FiltersLayersTriggersAndWhatDoesNotParticipate) {
    Add<CircleCollider2D>("solid0", {0, 0}, 1.0f);
    Add<CircleCollider2D>("solid3", {0, 0}, 1.0f).layer = 3;
    Add<CircleCollider2D>("range", {0, 0}, 5.0f).isTrigger = true;
    // These three also cover the origin, so only their not taking part keeps them out. No step
    // runs here, so destruction must hide a collider before its deletion.
    Add<CircleCollider2D>("disabled", {0, 0}, 1.0f).SetEnabled(false);
    Add<CircleCollider2D>("inactive", {0, 0}, 1.0f).Object().SetActive(false);
    Add<CircleCollider2D>("destroyed", {0, 0}, 1.0f).Object().Destroy();

    EXPECT_EQ(At({0, 0}), (Names_{"solid0", "solid3"}));
    EXPECT_EQ(At({0, 0}, {.layerMask = 1u << 3}), Names_{"solid3"});
    EXPECT_EQ(At({0, 0}, {.layerMask = ~0u, .includeTriggers = true}),
              (Names_{"solid0", "solid3", "range"}));
    EXPECT_EQ(At({0, 0}, {.layerMask = 0}), Names_{});
    // At x = 3 the circles of radius 1 are out of reach, while the trigger of radius 5 still
    // covers the point.
    EXPECT_EQ(At({3, 0}, {.layerMask = 1u, .includeTriggers = true}), Names_{"range"});
}

TEST_F(PhysicsQueryTest, ResultsComeInCreationOrderIntoAClearedBuffer) {
    // Created right to left across several cells, so neither space nor cells give the order.
    for (int i = 0; i < 6; ++i) {
        Add<CircleCollider2D>("c" + std::to_string(i), {5.0f - 2.0f * i, 0}, 1.5f);
    }
    // Two stale entries show that the query clears the buffer instead of appending to it.
    std::vector<Collider2D*> out{nullptr, nullptr};
    EXPECT_EQ(world().OverlapCircle({0, 0}, 6.0f, {}, out), 6);
    EXPECT_EQ(Names(out), (Names_{"c0", "c1", "c2", "c3", "c4", "c5"}));
    // c3 (centre -1) and c4 (centre -3) are 1 away, within the summed radii of 2; c2 and c5 are 3
    // away.
    EXPECT_EQ(world().OverlapCircle({-2, 0}, 0.5f, {}, out), 2);
    EXPECT_EQ(Names(out), (Names_{"c3", "c4"}));
    EXPECT_EQ(world().OverlapCircle({50, 0}, 0.5f, {}, out), 0);
    EXPECT_TRUE(out.empty());
}

TEST_F(PhysicsQueryTest, QueriesBetweenStepsSeeCurrentPositions) {
    auto& mover = Add<CircleCollider2D>("mover", {0, 0}, 0.5f);
    runtime.Step(1.0f / 60.0f);
    // No step follows the move, so the query itself must pick up the new position, and the old
    // place must be empty.
    mover.GetTransform().SetPosition({7.3f, -2});
    EXPECT_EQ(At({0, 0}), Names_{});
    EXPECT_EQ(At({7.3f, -2}), Names_{"mover"});
    // A move within the same cells is seen too.
    mover.GetTransform().SetPosition({7.1f, -2});
    // The circle now starts at x = 6.6; before the small move it started at 6.8, so a stale
    // position would miss this point.
    EXPECT_EQ(At({6.65f, -2}), Names_{"mover"});
    mover.SetEnabled(false);
    EXPECT_EQ(At({7.1f, -2}), Names_{});
}

TEST_F(PhysicsQueryTest, TakingPartAndStoppingBetweenQueriesOfOneFrameShowsAtOnce) {
    SceneObject& group = runtime.CreateObject("group");
    SceneObject& a = runtime.CreateObject("a", &group);
    auto& colliderA = a.AddComponent<CircleCollider2D>(1.0f);
    auto& b = Add<CircleCollider2D>("b", {0, 0}, 1.0f);
    SceneObject& late = runtime.CreateObject("late");
    // Inactive before it gets its collider, so that collider first takes part when a case below
    // activates the object.
    late.SetActive(false);
    late.AddComponent<CircleCollider2D>(1.0f);
    runtime.Step(1.0f / 60.0f);

    struct Case {
        const char* what;
        std::function<void()> change;
        Names_ found;
    };
    // The cases share one scene and run in order, each starting from the state the one before
    // left. The colliders all cover the origin, so only participation decides who is found.
    const Case cases[] = {
        {"as built", [] {}, {"a", "b"}},
        {"disabled", [&] { colliderA.SetEnabled(false); }, {"b"}},
        {"enabled under an inactive parent",
         [&] {
             group.SetActive(false);
             // Enabled itself, but its parent is inactive, so it must stay out; activating the
             // parent then brings it back without touching the collider.
             colliderA.SetEnabled(true);
         },
         {"b"}},
        {"parent active again", [&] { group.SetActive(true); }, {"a", "b"}},
        {"deactivated and active again before the query",
         [&] {
             // The two changes cancel out before any query sees them; b must be listed once, in
             // its old place.
             b.Object().SetActive(false);
             b.Object().SetActive(true);
         },
         {"a", "b"}},
        {"added to an inactive object, then activated",
         [&] { late.SetActive(true); },
         {"a", "b", "late"}},
        {"disabled and destroyed",
         [&] {
             b.SetEnabled(false);
             b.Object().Destroy();
         },
         {"a", "late"}},
        {"after the frame that deleted it", [&] { runtime.Step(1.0f / 60.0f); }, {"a", "late"}},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(At({0, 0}), c.found) << c.what;
    }
}

TEST_F(PhysicsQueryTest, OddInputsGiveSoundAnswers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Add<CircleCollider2D>("near", {0, 0}, 0.5f);
    // A collider at a NaN position matches nothing, not even the infinite circle below.
    Add<CircleCollider2D>("lost", {nan, 0}, 0.5f);
    Add<CircleCollider2D>("huge", {1000, 1000}, 2000.0f);  // Spans far more cells than any other.
    std::vector<Collider2D*> out;

    // A NaN centre or radius overlaps nothing, though "near" and "huge" both cover the origin: it
    // is about 1414 from the centre of "huge", whose radius is 2000.
    EXPECT_EQ(world().OverlapCircle({nan, 0}, 1.0f, {}, out), 0);
    EXPECT_EQ(world().OverlapCircle({0, 0}, nan, {}, out), 0);
    EXPECT_EQ(world().OverlapCircle({0, 0}, inf, {}, out), 2);
    EXPECT_EQ(Names(out), (Names_{"near", "huge"}));
    // A negative radius is a point: at 0.7 from "near"'s centre it misses it.
    EXPECT_EQ(world().OverlapCircle({0.7f, 0}, -1.0f, {}, out), 1);
    EXPECT_EQ(Names(out), Names_{"huge"});
    EXPECT_EQ(At({-900, 500}), Names_{"huge"});

    EXPECT_FALSE(world().SetCellSize(0.0f));
    EXPECT_FALSE(world().SetCellSize(-1.0f));
    EXPECT_FALSE(world().SetCellSize(nan));
    EXPECT_EQ(world().CellSize(), 1.0f);
    // Changing the size with colliders already in place must not lose them or alter their order.
    EXPECT_TRUE(world().SetCellSize(0.25f));
    EXPECT_EQ(At({0.45f, 0}), (Names_{"near", "huge"}));
}

}  // namespace
