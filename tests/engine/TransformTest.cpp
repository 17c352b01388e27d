/*
 * Changes a small hierarchy in many ways and compares the world values Transform returns with the
 * same values recomputed from local values alone. The Chain helpers do the recomputing by
 * recursion through Parent(), so they hold no state that could go stale. Each case builds a Tree,
 * reads some world values first so that there is something cached to invalidate, applies a Change,
 * then runs ExpectMatchesChain on the objects still alive. The later tests reuse the same tree for
 * reparenting with a kept pose, for the combined position and rotation setter, and for the pose
 * version counter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

// The world values worked out through the parent chain from the local values alone, on every
// call: what the cached ones must agree with.
Vector3 ChainPoint(const SceneObject& object, Vector3 local) {
    // Scale first, then rotation, then translation, which turns a point in the object's space into
    // one in its parent's. The recursion repeats that for each ancestor, and the result at the
    // root is the world point.
    const Transform& t = object.GetTransform();
    const Vector3 p = t.LocalRotation() * Vector3::Scale(t.LocalScale(), local) + t.LocalPosition();
    return object.Parent() ? ChainPoint(*object.Parent(), p) : p;
}

// An object's own position is already given in its parent's space, so the conversion starts at the
// parent. Its own rotation and scale play no part.
Vector3 ChainPosition(const SceneObject& object) {
    const Vector3 local = object.GetTransform().LocalPosition();
    return object.Parent() ? ChainPoint(*object.Parent(), local) : local;
}

// The parent goes on the left, and the products are grouped from the root down. ExpectMatchesChain
// compares rotations exactly, so another grouping could fail on rounding alone. Every turn in Tree
// is about Z, so the angles add up: the finger ends at 30 - 50 + 90 + 10 = 80 degrees.
Quaternion ChainRotation(const SceneObject& object) {
    const Quaternion local = object.GetTransform().LocalRotation();
    return object.Parent() ? ChainRotation(*object.Parent()) * local : local;
}

// Multiplies the scales axis by axis and ignores the rotations between them. The finger's world
// scale in a new Tree is x = 2 * 1.5 * 0.5 * 1 = 1.5, y = 0.5 * 1.5 * 2 * 3 = 4.5 and z = 2.
Vector3 ChainScale(const SceneObject& object) {
    const Vector3 local = object.GetTransform().LocalScale();
    return object.Parent() ? Vector3::Scale(ChainScale(*object.Parent()), local) : local;
}

// Undoes ChainPoint in the opposite order. The recursion comes first, so the root's transform is
// removed before its child's, and within one object the translation goes first, then the rotation,
// then the scale.
Vector3 ChainInversePoint(const SceneObject& object, Vector3 world) {
    const Transform& t = object.GetTransform();
    const Vector3 p = object.Parent() ? ChainInversePoint(*object.Parent(), world) : world;
    const Vector3 unrotated = t.LocalRotation().Inverse() * (p - t.LocalPosition());
    // An axis scaled to zero has no inverse, so its coordinate is defined as 0 instead of becoming
    // infinite or NaN. The change that flattens the hand to a line depends on this for the hand
    // and for the finger below it.
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    const Vector3 s = t.LocalScale();
    return {safeDiv(unrotated.x, s.x), safeDiv(unrotated.y, s.y), safeDiv(unrotated.z, s.z)};
}

// The tolerance is absolute and applies to each component. The trace adds the label to a failure,
// which would otherwise show only the coordinates.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// No component of either point is zero, so a wrong scale or offset on any axis shows up in the
// result.
const Vector3 kLocalPoint{0.7f, -1.3f, 0.25f};
const Vector3 kWorldPoint{-2.0f, 3.5f, 0.5f};

// Every world value of the object against the chain. Rotation and scale compose exactly as the
// chain does; points cross the ancestors through a matrix, equal within rounding.
void ExpectMatchesChain(const SceneObject& object) {
    SCOPED_TRACE(object.Name());
    const Transform& t = object.GetTransform();
    ExpectNear(t.Position(), ChainPosition(object), "position");
    EXPECT_EQ(t.Rotation(), ChainRotation(object));
    EXPECT_EQ(t.LossyScale(), ChainScale(object));
    ExpectNear(t.TransformPoint(kLocalPoint), ChainPoint(object, kLocalPoint), "point to world");
    // At the origin the object's own scale and rotation drop out, so the result has to be the
    // object's position. That ties TransformPoint to Position.
    ExpectNear(t.TransformPoint({}), ChainPoint(object, {}), "origin to world");
    ExpectNear(t.InverseTransformPoint(kWorldPoint), ChainInversePoint(object, kWorldPoint),
               "point from world");
}

// Two chains of nested turns and non-uniform (one mirrored) scales:
// root > arm > hand > finger, and other > perch.
struct Tree {
    // Must stay the first member. The references below are initialised in declaration order by
    // Make, which uses the runtime, and each parent has to be declared before its children. The
    // runtime owns the objects, so a reference outlives its object once that is destroyed.
    engine::Runtime runtime;
    SceneObject& root = Make("root", nullptr, {1.0f, 2.0f, 0.5f}, 30.0f, {2.0f, 0.5f, 1.0f});
    SceneObject& arm = Make("arm", &root, {3.0f, -1.0f}, -50.0f, {1.5f, 1.5f, 1.0f});
    SceneObject& hand = Make("hand", &arm, {0.5f, 2.0f}, 90.0f, {0.5f, 2.0f, 1.0f});
    SceneObject& finger = Make("finger", &hand, {1.0f, 0.0f, -0.25f}, 10.0f, {1.0f, 3.0f, 2.0f});
    SceneObject& other = Make("other", nullptr, {-4.0f, 1.0f}, 120.0f, {-1.0f, 1.0f, 1.0f});
    SceneObject& perch = Make("perch", &other, {0.0f, 1.5f}, -20.0f, {2.0f, 1.0f, 1.0f});

    // Also called by some changes to add objects later. Those are not members of Tree, so Alive
    // does not list them.
    SceneObject& Make(const char* name, SceneObject* parent, Vector3 position, float degrees,
                      Vector3 scale) {
        SceneObject& object = runtime.CreateObject(name, parent);
        Transform& t = object.GetTransform();
        t.SetLocalPosition(position);
        t.SetLocalRotation(Quaternion::FromZDegrees(degrees));
        t.SetLocalScale(scale);
        return object;
    }

    // Filters by pointer before anything is dereferenced, because a change may have destroyed some
    // of the six objects.
    std::vector<SceneObject*> Alive() {
        std::vector<SceneObject*> alive;
        for (SceneObject* o : {&root, &arm, &hand, &finger, &other, &perch}) {
            if (runtime.IsAlive(o)) {
                alive.push_back(o);
            }
        }
        return alive;
    }
};

// What was read before the change decides which values are cached where.
enum class Warm { Everything, LeafPositionOnly, RotationsOnly };
// Indexed by the value of Warm, so the order has to match the enumerators.
const char* const kWarmNames[] = {"everything", "the leaf's position", "rotations"};

// The results are thrown away on purpose: the calls matter for what they leave cached. With
// LeafPositionOnly the loop reads nothing, and only the finger is asked afterwards.
void WarmUp(Tree& tree, Warm warm) {
    for (SceneObject* o : tree.Alive()) {
        const Transform& t = o->GetTransform();
        if (warm == Warm::Everything) {
            t.Position();
            t.Rotation();
            t.LossyScale();
            t.TransformPoint(kLocalPoint);
            t.InverseTransformPoint(kWorldPoint);
        } else if (warm == Warm::RotationsOnly) {
            t.Rotation();
        }
    }
    if (warm == Warm::LeafPositionOnly) {
        tree.finger.GetTransform().Position();
    }
}

struct Change {
    std::string name;
    std::function<void(Tree&)> apply;
};

// Built once, on the first call, and shared by two tests. The order matters:
// PoseVersionMovesOnlyWithTheChain applies the first four entries to one tree and expects each to
// alter the finger's pose, so an entry placed among them must affect the finger's chain.
const std::vector<Change>& Changes() {
    static const std::vector<Change> changes{
        {"root moves",
         [](Tree& t) {
             t.root.GetTransform().SetLocalPosition({-2.0f, 0.5f});
         }},
        {"arm turns",
         [](Tree& t) { t.arm.GetTransform().SetLocalRotation(Quaternion::FromZDegrees(75.0f)); }},
        {"hand squashes",
         [](Tree& t) {
             t.hand.GetTransform().SetLocalScale({3.0f, 0.2f, 1.0f});
         }},
        {"hand flattens to a line",
         [](Tree& t) {
             t.hand.GetTransform().SetLocalScale({0.0f, 2.0f, 1.0f});
         }},
        {"finger placed in the world",
         [](Tree& t) {
             // The check after the change shows that local and world values agree. That a world
             // setter really reaches its target is checked in
             // PlacingAndTurningAtOnceEqualsOneThenTheOther.
             t.finger.GetTransform().SetPosition({5.0f, -3.0f, 1.0f});
         }},
        {"arm turned in the world",
         [](Tree& t) { t.arm.GetTransform().SetRotation(Quaternion::FromZDegrees(-140.0f)); }},
        {"hand placed and turned in the world at once",
         [](Tree& t) {
             t.hand.GetTransform().SetPositionAndRotation({-2.0f, 4.0f, 0.5f},
                                                          Quaternion::FromZDegrees(75.0f));
         }},
        // Reads between the changes, as systems ticking in one frame do.
        {"chain changes between reads",
         [](Tree& t) {
             // Each read refreshes only part of the chain before the next write lands on a
             // different level. Values that were just recomputed must therefore become stale
             // again.
             t.root.GetTransform().SetLocalRotation(Quaternion::FromZDegrees(-15.0f));
             t.finger.GetTransform().Position();
             t.hand.GetTransform().SetLocalPosition({-1.0f, 1.0f});
             t.finger.GetTransform().Rotation();
             t.arm.GetTransform().SetLocalScale({0.5f, 4.0f, 1.0f});
             t.hand.GetTransform().TransformPoint(kLocalPoint);
             t.root.GetTransform().SetLocalPosition({0.0f, -6.0f});
         }},
        {"finger moves to another parent", [](Tree& t) { t.finger.SetParent(&t.perch); }},
        {"finger moves keeping its world pose",
         [](Tree& t) { t.finger.SetParent(&t.perch, true); }},
        {"arm and its subtree move keeping their pose",
         [](Tree& t) { t.arm.SetParent(&t.other, true); }},
        {"hand becomes a root", [](Tree& t) { t.hand.SetParent(nullptr); }},
        {"a whole tree moves under a leaf", [](Tree& t) { t.other.SetParent(&t.finger); }},
        {"a new child joins the hand, then the arm moves",
         [](Tree& t) {
             // The hand gains a child after its values were cached, so the arm's move has to reach
             // a subtree that has changed shape.
             t.Make("new", &t.hand, {2.0f, 2.0f}, 45.0f, {1.0f, 0.5f, 1.0f});
             t.arm.GetTransform().SetLocalPosition({1.0f, 1.0f});
         }},
        {"hand destroyed, then the root turns",
         [](Tree& t) {
             t.hand.Destroy();
             // Destroy takes effect at the end of a frame, so a step is needed before the root
             // turns without the hand.
             t.runtime.Step(1.0f / 60.0f);
             t.root.GetTransform().SetLocalRotation(Quaternion::FromZDegrees(200.0f));
         }},
        {"finger destroyed, a new child takes its place and the hand moves",
         [](Tree& t) {
             t.finger.Destroy();
             t.runtime.Step(1.0f / 60.0f);
             SceneObject& fresh = t.Make("fresh", &t.hand, {0.0f, 1.0f}, 0.0f, {2.0f, 2.0f, 2.0f});
             // Gives the new object cached values, which the hand's turn on the next line must
             // make stale.
             fresh.GetTransform().Position();
             t.hand.GetTransform().SetLocalRotation(Quaternion::FromZDegrees(-30.0f));
             // Checked here because Alive covers only the members of Tree.
             ExpectMatchesChain(fresh);
         }},
    };
    return changes;
}

// After any change, whatever was cached before, every object's world values are the chain's.
TEST(TransformTest, WorldValuesFollowEveryChangeOfTheChain) {
    for (const Change& change : Changes()) {
        for (Warm warm : {Warm::Everything, Warm::LeafPositionOnly, Warm::RotationsOnly}) {
            SCOPED_TRACE(change.name + ", after reading " + kWarmNames[static_cast<int>(warm)]);
            // A new tree for every pairing of change and warm-up keeps one case from building on
            // another.
            Tree tree;
            WarmUp(tree, warm);
            change.apply(tree);
            for (SceneObject* o : tree.Alive()) {
                ExpectMatchesChain(*o);
            }
        }
    }
}

// The pose kept is the one the chain gives at the moment of the move, not a cached one from
// before the last change above.
TEST(TransformTest, ReparentingKeepingTheWorldPoseKeepsTheCurrentOne) {
    Tree tree;
    WarmUp(tree, Warm::Everything);
    tree.root.GetTransform().SetLocalRotation(Quaternion::FromZDegrees(-65.0f));
    tree.arm.GetTransform().SetLocalScale({0.5f, 0.8f, 1.0f});
    // The expected values are taken before SetParent, since the move rewrites the local values
    // these helpers read. The hand's angle is -65 - 50 + 90 = -25 degrees and its scale is (0.5,
    // 0.8, 1). The perch's world scale is (-2, 1, 1), so keeping x at 0.5 needs a local x scale of
    // -0.25.
    const Vector3 at = ChainPosition(tree.hand);
    const float turn = ChainRotation(tree.hand).ZDegrees();
    const Vector3 scale = ChainScale(tree.hand);
    tree.hand.SetParent(&tree.perch, true);
    const Transform& hand = tree.hand.GetTransform();
    ExpectNear(hand.Position(), at, "position");
    EXPECT_NEAR(hand.Rotation().ZDegrees(), turn, 1e-3f);
    ExpectNear(hand.LossyScale(), scale, "scale");
}

// Placing and turning at once leaves what placing then turning leaves, under a turned,
// mirrored and squashed chain. One tree at a time: a process holds one runtime.
TEST(TransformTest, PlacingAndTurningAtOnceEqualsOneThenTheOther) {
    const Vector3 at{-2.0f, 4.0f, 0.5f};
    const Quaternion turn = Quaternion::FromZDegrees(75.0f);
    // Copies the local pose out of the lambda, because the tree it came from is gone when the
    // lambda returns.
    struct Local {
        Vector3 position;
        Quaternion rotation;
    };
    auto place = [&](bool together) {
        Tree tree;
        // Under the perch the parent's rotation is 120 - 20 = 100 degrees and its scale is (-2, 1,
        // 1). A world angle of 75 degrees therefore means a local one of -25.
        tree.finger.SetParent(&tree.perch);
        WarmUp(tree, Warm::Everything);
        Transform& finger = tree.finger.GetTransform();
        if (together) {
            finger.SetPositionAndRotation(at, turn);
        } else {
            finger.SetPosition(at);
            finger.SetRotation(turn);
        }
        ExpectNear(finger.Position(), at, "position");
        EXPECT_NEAR(finger.Rotation().ZDegrees(), 75.0f, 1e-3f);
        ExpectMatchesChain(tree.finger);
        return Local{finger.LocalPosition(), finger.LocalRotation()};
    };
    const Local together = place(true);
    const Local apart = place(false);
    // Compared exactly, so both routes have to reach the same floating-point results and not
    // merely close ones.
    EXPECT_EQ(together.position, apart.position);
    EXPECT_EQ(together.rotation, apart.rotation);
}

TEST(TransformTest, PoseVersionMovesOnlyWithTheChain) {
    Tree tree;
    const Transform& finger = tree.finger.GetTransform();
    // Versions are compared only for equality, so nothing here depends on how the number advances.
    const auto seen = finger.WorldPoseVersion();
    // Another branch moving, or the finger being asked again, is no change.
    tree.perch.GetTransform().SetLocalPosition({9.0f, 9.0f});
    finger.Position();
    EXPECT_EQ(finger.WorldPoseVersion(), seen);

    const std::vector<Change>& changes = Changes();
    // The changes pile up on one tree. The first four move the root, turn the arm and scale the
    // hand twice, so each one touches an ancestor of the finger.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(changes[i].name);
        const auto before = finger.WorldPoseVersion();
        changes[i].apply(tree);
        EXPECT_NE(finger.WorldPoseVersion(), before);
    }
    // Two changes before the next look count as one, but still count.
    const auto before = finger.WorldPoseVersion();
    tree.root.GetTransform().SetLocalPosition({1.0f, 1.0f});
    tree.arm.GetTransform().SetLocalPosition({2.0f, 2.0f});
    EXPECT_NE(finger.WorldPoseVersion(), before);
    const auto settled = finger.WorldPoseVersion();
    // The world pose is not kept here, so a new parent alone has to count as a change even though
    // the finger's local values stay the same.
    tree.finger.SetParent(&tree.other);
    EXPECT_NE(finger.WorldPoseVersion(), settled);
}

}  // namespace
