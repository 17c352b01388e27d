/*
 * Drives the physics world and a plain list of the same colliders through the same random changes,
 * and demands equal answers from both. Each step shuffles the scene, compares circle and point
 * queries with a one-by-one search, then steps the runtime and compares what every collider holds
 * as contacts. Listeners rebuild those contacts from enter and leave calls alone, which checks the
 * events separately from the stored lists. Randomness comes from one seeded generator, so a
 * failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

// Random scenes checked against the obvious all-pairs answer: the grid, the lazy rebinning, the
// compaction after destruction and the enter/leave bookkeeping must never change what is found.

namespace {

using engine::Collider2D;
using engine::ContactFilter;
using engine::SceneObject;
using engine::Vector2;

// Keeps the set that its trigger's enters and leaves describe.
class SetKeeper : public engine::Component, public engine::ITriggerListener {
public:
    std::set<Collider2D*> inside;
    bool unbalanced = false;
    void OnTriggerEnter2D(Collider2D& other) override {
        // The flag is set when an enter arrives for a collider already inside, or a leave for one
        // that is not. It is never reset, so a fault that later evens out still shows.
        unbalanced |= !inside.insert(&other).second;
    }
    void OnTriggerExit2D(Collider2D& other) override { unbalanced |= inside.erase(&other) != 1; }
};

class RandomScene {
public:
    // The parents come first because AddCollider picks from them.
    RandomScene(engine::Runtime& runtime, uint64_t seed) : runtime_(runtime), random_(seed) {
        for (int i = 0; i < 20; ++i) {
            SceneObject& parent = runtime_.CreateObject("parent");
            Place(parent);
            parents_.push_back(&parent);
        }
        for (int i = 0; i < 300; ++i) {
            AddCollider();
        }
    }

    void AddCollider() {
        // The upper bound of an integer range is exclusive, as the index into parents_ on the next
        // line needs, so this is true one time in four.
        bool child = random_.Range(0, 4) == 0;
        SceneObject* parent = child ? parents_[random_.Range(0, int(parents_.size()))] : nullptr;
        SceneObject& object = runtime_.CreateObject("collider", parent);
        Place(object);
        Collider2D* collider;
        if (random_.Range(0, 2) == 0) {
            collider = &object.AddComponent<engine::CircleCollider2D>(random_.Range(0.05f, 2.0f));
        } else {
            collider = &object.AddComponent<engine::BoxCollider2D>(
                Vector2{random_.Range(0.1f, 3.0f), random_.Range(0.1f, 3.0f)});
        }
        collider->offset = {random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f)};
        // Mostly layers 0..5, now and then one outside the valid range.
        collider->layer = random_.Range(0, 20) == 0 ? 33 : random_.Range(0, 6);
        // One collider in seven starts as a trigger, and only these get a SetKeeper. Shuffle
        // relies on that when it switches triggers on and off.
        if (random_.Range(0, 7) == 0) {
            collider->isTrigger = true;
            collider->triggerMask = uint32_t(random_.NextU64());
            object.AddComponent<SetKeeper>();
        }
        colliders_.push_back(collider);
    }

    // Moves, turns and toggles a share of the scene; with churn, destroys and creates a few
    // colliders too (which alone would force a rebin, hiding faults of the lazy one).
    void Shuffle(bool churn) {
        for (SceneObject* parent : parents_) {
            if (random_.Range(0, 10) == 0) {
                parent->SetActive(!parent->ActiveSelf());
            }
            if (random_.Range(0, 3) == 0) {
                Nudge(*parent);
            }
        }
        for (Collider2D* collider : colliders_) {
            // The bands add up to 42 of 100: 30 nudge, 3 place anew, 5 toggle enabled, 2 toggle
            // the trigger flag and 2 change layer. A roll of 36 toggles enabled; 42 and above
            // leave the collider as it is.
            int roll = random_.Range(0, 100);
            if (roll < 30) {
                Nudge(collider->Object());
            } else if (roll < 33) {
                Place(collider->Object());
            } else if (roll < 38) {
                collider->SetEnabled(!collider->Enabled());
            } else if (roll < 40) {
                // A trigger is always switched off, but another collider is switched on only if it
                // has a SetKeeper. Every trigger therefore has a listener to compare with.
                collider->isTrigger =
                    !collider->isTrigger && collider->Object().GetComponent<SetKeeper>();
            } else if (roll < 42) {
                // The grid bins layers too: a collider moved to another layer must be found
                // under its new one only.
                collider->layer = random_.Range(0, 6);
            }
        }
        for (int i = 0; churn && i < 3; ++i) {
            size_t victim = size_t(random_.Range(0, int(colliders_.size())));
            // The victim leaves the list at once, so from here on the expected answers leave it
            // out and its pointer is not used again. The replacement keeps the count at 300.
            colliders_[victim]->Object().Destroy();
            colliders_.erase(colliders_.begin() + long(victim));
            AddCollider();
        }
    }

    Vector2 RandomPoint() { return {random_.Range(-16.0f, 16.0f), random_.Range(-16.0f, 16.0f)}; }
    // A quarter of the radii are zero, which makes the circle query a point query.
    float RandomRadius() { return random_.Range(0, 4) == 0 ? 0.0f : random_.Range(0.1f, 5.0f); }
    ContactFilter RandomFilter() {
        return {.layerMask = uint32_t(random_.NextU64()),
                .includeTriggers = random_.Range(0, 2) == 0};
    }

    // What a query must find: every accepted, participating collider, tested one by one.
    std::vector<Collider2D*> BruteQuery(const engine::WorldShape& shape,
                                        const ContactFilter& filter) const {
        std::vector<Collider2D*> found;
        // Results are compared as whole vectors, so the order counts as well as the content:
        // creation order is expected.
        for (Collider2D* c : Sorted()) {
            if (Live(*c) && filter.Accepts(*c) && shape.Overlaps(c->ComputeWorldShape())) {
                found.push_back(c);
            }
        }
        return found;
    }

    // What a trigger must hold after a step.
    std::vector<Collider2D*> BruteContacts(const Collider2D& trigger) const {
        std::vector<Collider2D*> found;
        // A collider that is switched off or is no trigger must hold nothing, even if it had
        // contacts a step earlier.
        if (!trigger.isTrigger || !Live(trigger)) {
            return found;
        }
        engine::WorldShape shape = trigger.ComputeWorldShape();
        for (Collider2D* c : Sorted()) {
            // Only the trigger's own mask decides. The other collider may be a trigger too, but a
            // trigger never holds itself.
            if (c != &trigger && Live(*c) && (trigger.triggerMask & c->LayerBit()) != 0 &&
                shape.Overlaps(c->ComputeWorldShape())) {
                found.push_back(c);
            }
        }
        return found;
    }

    const std::vector<Collider2D*>& Colliders() const { return colliders_; }

private:
    // A shape with a coordinate that is not finite is expected in no result, even when its
    // collider participates.
    static bool Live(const Collider2D& c) {
        return c.Participates() && c.ComputeWorldShape().IsFinite();
    }
    std::vector<Collider2D*> Sorted() const {
        std::vector<Collider2D*> sorted = colliders_;
        std::sort(sorted.begin(), sorted.end(), [](Collider2D* a, Collider2D* b) {
            return a->CreationIndex() < b->CreationIndex();
        });
        return sorted;
    }
    // The values are local, so a parent's position, turn and scale come on top for a child. One
    // object in five is mirrored by a negative x scale.
    void Place(SceneObject& object) {
        auto& t = object.GetTransform();
        t.SetLocalPosition({random_.Range(-15.0f, 15.0f), random_.Range(-15.0f, 15.0f), 0});
        t.SetLocalRotation(engine::Quaternion::FromZDegrees(random_.Range(-180.0f, 180.0f)));
        float sx = random_.Range(0.5f, 1.5f) * (random_.Range(0, 5) == 0 ? -1.0f : 1.0f);
        t.SetLocalScale({sx, random_.Range(0.5f, 1.5f), 1});
    }
    // A shift of up to 0.4 per axis can cross a cell of 0.3 but often stays inside one of 6, so
    // both cases of rebinning occur.
    void Nudge(SceneObject& object) {
        auto& t = object.GetTransform();
        t.SetLocalPosition(t.LocalPosition() +
                           engine::Vector3{random_.Range(-0.4f, 0.4f), random_.Range(-0.4f, 0.4f)});
    }

    engine::Runtime& runtime_;
    // Scene changes and queries draw from this one stream, so an added or removed draw changes
    // everything that follows it.
    engine::Random random_;
    std::vector<SceneObject*> parents_;
    std::vector<Collider2D*> colliders_;
};

TEST(PhysicsGridTest, MatchesAllPairsOnRandomScenes) {
    // The seed is the same for each size, so the same scenes are binned in cells smaller than many
    // colliders and in cells wide enough to hold several.
    for (float cellSize : {0.3f, 1.0f, 6.0f}) {
        engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
        ASSERT_TRUE(runtime.Physics().SetCellSize(cellSize));
        RandomScene scene(runtime, 1234);
        std::vector<Collider2D*> out;
        for (int step = 0; step < 40; ++step) {
            // Steps 0, 4, 8 and so on replace three colliders; the three steps between only move
            // and toggle.
            scene.Shuffle(step % 4 == 0);
            // Queries before the step read the transforms as they now stand.
            for (int q = 0; q < 25; ++q) {
                Vector2 center = scene.RandomPoint();
                float radius = scene.RandomRadius();
                ContactFilter filter = scene.RandomFilter();
                // The vector is reused between queries, so each call must replace what the last
                // one left in it.
                runtime.Physics().OverlapCircle(center, radius, filter, out);
                ASSERT_EQ(out, scene.BruteQuery(engine::WorldShape::Circle(center, radius), filter))
                    << "cell " << cellSize << ", step " << step << ", query " << q;
                ASSERT_EQ(runtime.Physics().OverlapPoint(center, filter),
                          scene.BruteQuery(engine::WorldShape::Circle(center, 0.0f), filter));
            }
            runtime.Step(1.0f / 60.0f);
            for (Collider2D* c : scene.Colliders()) {
                ASSERT_EQ(c->Contacts(), scene.BruteContacts(*c))
                    << "cell " << cellSize << ", step " << step;
                if (auto* keeper = c->Object().GetComponent<SetKeeper>()) {
                    ASSERT_FALSE(keeper->unbalanced);
                    // The rebuilt set must equal the contacts even when these are empty, so a
                    // trigger that was switched off must have been sent a leave for each collider
                    // it held. The same goes for a held collider that was destroyed.
                    ASSERT_EQ(keeper->inside,
                              std::set<Collider2D*>(c->Contacts().begin(), c->Contacts().end()));
                }
            }
        }
    }
}

}  // namespace
