#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace {

using engine::CircleCollider2D;
using engine::Collider2D;
using engine::SceneObject;
using engine::Vector3;

using EventLog = std::vector<std::string>;

// Writes "<listener>+<other>" and "<listener>-<other>" into a log that outlives the objects.
class Recorder : public engine::Component, public engine::ITriggerListener {
public:
    explicit Recorder(EventLog& log) : log_(log) {}
    void OnTriggerEnter2D(Collider2D& other) override { Write('+', other); }
    void OnTriggerExit2D(Collider2D& other) override { Write('-', other); }

private:
    void Write(char sign, Collider2D& other) {
        log_.push_back(Object().Name() + sign + other.Object().Name());
    }
    EventLog& log_;
};

// Destroys an object from its tick, after the frame's physics step.
class LateDestroyer : public engine::Component {
public:
    SceneObject* target = nullptr;
    void Tick() override {
        if (target != nullptr) {
            target->Destroy();
            target = nullptr;
        }
    }
};

class PhysicsTriggerTest : public ::testing::Test {
protected:
    SceneObject& Trigger(const std::string& name, Vector3 position, float radius,
                         uint32_t mask = ~0u, int layer = 0) {
        SceneObject& object = Body(name, position, radius, layer);
        auto* collider = object.GetComponent<CircleCollider2D>();
        collider->isTrigger = true;
        collider->triggerMask = mask;
        object.AddComponent<Recorder>(log);
        return object;
    }
    SceneObject& Body(const std::string& name, Vector3 position, float radius, int layer = 0,
                      SceneObject* parent = nullptr) {
        SceneObject& object = runtime.CreateObject(name, parent);
        object.GetTransform().SetPosition(position);
        object.AddComponent<CircleCollider2D>(radius).layer = layer;
        return object;
    }
    static Collider2D& ColliderOf(SceneObject& object) {
        return *object.GetComponent<Collider2D>();
    }
    // Runs one frame and hands back what the listeners heard in it.
    EventLog Step() {
        log.clear();
        runtime.Step(1.0f / 60.0f);
        return log;
    }

    engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
    EventLog log;
};

TEST_F(PhysicsTriggerTest, DisablingAndEnablingEitherSideLeavesAndEnters) {
    SceneObject& tower = Trigger("tower", {0, 0}, 2.0f);
    SceneObject& a = Body("a", {1, 0}, 0.5f);
    Body("b", {-1, 0}, 0.5f);

    EXPECT_EQ(Step(), (EventLog{"tower+a", "tower+b"}));
    EXPECT_EQ(Step(), EventLog{});

    ColliderOf(a).SetEnabled(false);
    EXPECT_EQ(Step(), EventLog{"tower-a"});
    EXPECT_EQ(Step(), EventLog{});
    ColliderOf(a).SetEnabled(true);
    EXPECT_EQ(Step(), EventLog{"tower+a"});

    // A disabled trigger reports all it held as leaving; enabled again, all as entering.
    ColliderOf(tower).SetEnabled(false);
    EXPECT_EQ(Step(), (EventLog{"tower-a", "tower-b"}));
    EXPECT_TRUE(ColliderOf(tower).Contacts().empty());
    ColliderOf(tower).SetEnabled(true);
    EXPECT_EQ(Step(), (EventLog{"tower+a", "tower+b"}));

    // Switching the trigger flag off is leaving too.
    ColliderOf(tower).isTrigger = false;
    EXPECT_EQ(Step(), (EventLog{"tower-a", "tower-b"}));
}

TEST_F(PhysicsTriggerTest, DeactivatingAnObjectOrItsParentLeavesAndActivatingEnters) {
    SceneObject& tower = Trigger("tower", {0, 0}, 2.0f);
    SceneObject& group = runtime.CreateObject("group");
    Body("child", {1, 0}, 0.5f, 0, &group);
    EXPECT_EQ(Step(), EventLog{"tower+child"});

    group.SetActive(false);
    EXPECT_EQ(Step(), EventLog{"tower-child"});
    group.SetActive(true);
    EXPECT_EQ(Step(), EventLog{"tower+child"});

    // The deactivated trigger's own listeners still hear the leave, so their lists empty out.
    tower.SetActive(false);
    EXPECT_EQ(Step(), EventLog{"tower-child"});
    EXPECT_EQ(Step(), EventLog{});
    tower.SetActive(true);
    EXPECT_EQ(Step(), EventLog{"tower+child"});
}

TEST_F(PhysicsTriggerTest, DestroyedColliderLeavesWhileItCanStillBeRead) {
    Trigger("tower", {0, 0}, 2.0f);
    SceneObject& early = Body("early", {1, 0}, 0.5f);
    SceneObject& late = Body("late", {-1, 0}, 0.5f);
    auto& destroyer = runtime.CreateObject("destroyer").AddComponent<LateDestroyer>();
    EXPECT_EQ(Step(), (EventLog{"tower+early", "tower+late"}));

    // Destroyed before the frame: it leaves at the frame's physics step.
    early.Destroy();
    EXPECT_EQ(Step(), EventLog{"tower-early"});

    // Destroyed after the step: it leaves at the end of the frame, as it is deleted (the
    // recorder reads its name then, so it must still be alive).
    destroyer.target = &late;
    EXPECT_EQ(Step(), EventLog{"tower-late"});
    EXPECT_EQ(runtime.Physics().ColliderCount(), 1u);
    EXPECT_TRUE(runtime.FindObject("tower")->GetComponent<Collider2D>()->Contacts().empty());
    EXPECT_EQ(Step(), EventLog{});
}

TEST_F(PhysicsTriggerTest, DestroyedTriggerTellsNobodyAndOthersGoOn) {
    SceneObject& doomed = Trigger("doomed", {0, 0}, 2.0f);
    Trigger("other", {0.5f, 0}, 2.0f);
    Body("a", {1, 0}, 0.5f);
    EXPECT_EQ(Step(), (EventLog{"doomed+other", "doomed+a", "other+doomed", "other+a"}));

    doomed.Destroy();
    EXPECT_EQ(Step(), EventLog{"other-doomed"});
    Body("b", {1, -1}, 0.5f);
    EXPECT_EQ(Step(), EventLog{"other+b"});
}

TEST(PhysicsTeardownTest, ShuttingTheRuntimeDownReportsNothing) {
    EventLog log;
    {
        engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
        SceneObject& body = runtime.CreateObject("body");
        body.AddComponent<CircleCollider2D>(1.0f);
        // Created after the body, so the body is torn down while the trigger still listens.
        SceneObject& tower = runtime.CreateObject("tower");
        tower.AddComponent<CircleCollider2D>(1.0f).isTrigger = true;
        tower.AddComponent<Recorder>(log);
        runtime.Step(1.0f / 60.0f);
        ASSERT_EQ(log, EventLog{"tower+body"});
        // Pending destruction at shutdown takes the path without OnDestroy.
        runtime.CreateObject("pending").AddComponent<CircleCollider2D>(1.0f);
        runtime.FindObject("pending")->Destroy();
    }
    EXPECT_EQ(log, EventLog{"tower+body"});
}

TEST_F(PhysicsTriggerTest, MasksLayersAndTriggersSeeingEachOther) {
    // Layer 1 hears layer 2 only; layer 2 hears everything.
    Trigger("picky", {0, 0}, 2.0f, 1u << 2, 1);
    Trigger("open", {0.5f, 0}, 2.0f, ~0u, 2);
    Body("on0", {1, 0}, 0.2f, 0);
    Body("on2", {1, 0.5f}, 0.2f, 2);
    // A layer outside 0..31 belongs to no layer: even an open mask ignores it.
    Body("nowhere", {1, -0.5f}, 0.2f, 40);

    // Neither trigger reports itself. "picky" hears the other trigger (it is on layer 2) but
    // "open" hears "picky" too, since its mask takes layer 1.
    EXPECT_EQ(Step(), (EventLog{"picky+open", "picky+on2", "open+picky", "open+on0", "open+on2"}));
}

TEST_F(PhysicsTriggerTest, MovingColliderEntersWhenTouchingAndLeavesWhenApart) {
    Trigger("tower", {0, 0}, 1.0f);
    SceneObject& walker = runtime.CreateObject("walker");
    walker.AddComponent<engine::BoxCollider2D>(engine::Vector2{1.0f, 1.0f});

    struct Case {
        float x;
        EventLog heard;
    };
    // The box's left edge is at x - 0.5; the circle reaches x = 1: touching counts.
    const Case walk[] = {
        {3.0f, {}},
        {1.6f, {}},
        {1.5f, {"tower+walker"}},
        {0.0f, {}},
        {-1.5f, {}},
        {-1.51f, {"tower-walker"}},
        {-1.0f, {"tower+walker"}},
        {5.0f, {"tower-walker"}},
    };
    for (const Case& c : walk) {
        walker.GetTransform().SetPosition({c.x, 0});
        EXPECT_EQ(Step(), c.heard) << "at x = " << c.x;
    }
}

// Participation that changes between steps is settled by any query in between; the step still
// reports what the trigger held against what it holds now.
TEST_F(PhysicsTriggerTest, ChangesSeenByAQueryBeforeTheStepAreStillReported) {
    SceneObject& tower = Trigger("tower", {0, 0}, 2.0f);
    SceneObject& a = Body("a", {1, 0}, 0.5f);
    EXPECT_EQ(Step(), EventLog{"tower+a"});
    auto query = [this] { runtime.Physics().OverlapPoint({0, 0}, {}); };

    // A trigger that stops taking part, or being a trigger, reports its leaves.
    ColliderOf(tower).SetEnabled(false);
    query();
    EXPECT_EQ(Step(), EventLog{"tower-a"});
    ColliderOf(tower).SetEnabled(true);
    query();
    EXPECT_EQ(Step(), EventLog{"tower+a"});
    ColliderOf(tower).isTrigger = false;
    query();
    EXPECT_EQ(Step(), EventLog{"tower-a"});
    ColliderOf(tower).isTrigger = true;
    EXPECT_EQ(Step(), EventLog{"tower+a"});

    // Gone and back within the frame, seen gone by a query: nothing happened at the step.
    tower.SetActive(false);
    a.SetActive(false);
    query();
    tower.SetActive(true);
    a.SetActive(true);
    EXPECT_EQ(Step(), EventLog{});
    ASSERT_EQ(ColliderOf(tower).Contacts().size(), 1u);

    // A trigger deactivated, seen by a query, then destroyed before the step tells nobody.
    tower.SetActive(false);
    query();
    tower.Destroy();
    EXPECT_EQ(Step(), EventLog{});
    EXPECT_EQ(runtime.Physics().ColliderCount(), 1u);
}

// Disables whatever enters its trigger, right in the callback.
class Repeller : public engine::Component, public engine::ITriggerListener {
public:
    void OnTriggerEnter2D(Collider2D& other) override { other.SetEnabled(false); }
};

TEST_F(PhysicsTriggerTest, ChangesMadeInCallbacksTakeEffectAtTheNextStep) {
    SceneObject& tower = Trigger("tower", {0, 0}, 2.0f);
    tower.AddComponent<Repeller>();
    // Created first but walking in later, to show leaves come before enters.
    SceneObject& b = Body("b", {5, 0}, 0.5f);
    SceneObject& a = Body("a", {1, 0}, 0.5f);

    // The recorder and the repeller both hear the enter; the repeller's change shows next step.
    EXPECT_EQ(Step(), EventLog{"tower+a"});
    EXPECT_FALSE(ColliderOf(a).Enabled());
    ASSERT_EQ(ColliderOf(tower).Contacts().size(), 1u);
    EXPECT_EQ(Step(), EventLog{"tower-a"});

    ColliderOf(a).SetEnabled(true);
    EXPECT_EQ(Step(), EventLog{"tower+a"});
    ColliderOf(a).SetEnabled(true);  // The repeller switched it off again.
    a.GetTransform().SetPosition({5, 0});
    b.GetTransform().SetPosition({1, 0});
    EXPECT_EQ(Step(), (EventLog{"tower-a", "tower+b"}));
}

}  // namespace
