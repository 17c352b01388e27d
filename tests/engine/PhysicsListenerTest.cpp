#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

// A trigger remembers which of its object's components listen; components attached later, even
// from inside a callback, must be heard from as if every component were looked at each time.

namespace {

using engine::Collider2D;
using engine::SceneObject;

using EventLog = std::vector<std::string>;

class Listener : public engine::Component, public engine::ITriggerListener {
public:
    Listener(EventLog& log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnTriggerEnter2D(Collider2D& other) override { Write('+', other); }
    void OnTriggerExit2D(Collider2D& other) override { Write('-', other); }

protected:
    void Write(char sign, Collider2D& other) {
        log_.push_back(name_ + sign + other.Object().Name());
    }
    EventLog& log_;

private:
    std::string name_;
};

// On its first enter, attaches another listener to its own object.
class Recruiter : public Listener {
public:
    using Listener::Listener;
    void OnTriggerEnter2D(Collider2D& other) override {
        Listener::OnTriggerEnter2D(other);
        if (!recruited_) {
            recruited_ = true;
            Object().AddComponent<Listener>(log_, "recruit");
        }
    }

private:
    bool recruited_ = false;
};

class Silent : public engine::Component {};

TEST(PhysicsListenerTest, ListenersAttachedLaterHearWhatFollows) {
    engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
    EventLog log;
    SceneObject& tower = runtime.CreateObject("tower");
    tower.AddComponent<engine::CircleCollider2D>(2.0f).isTrigger = true;
    tower.AddComponent<Recruiter>(log, "first");
    SceneObject& a = runtime.CreateObject("a");
    a.AddComponent<engine::CircleCollider2D>(0.5f);
    SceneObject& b = runtime.CreateObject("b");
    b.AddComponent<engine::CircleCollider2D>(0.5f);
    b.GetTransform().SetPosition({9, 0, 0});

    // The recruit, attached while "a" enters, hears that enter too, after the one who recruited.
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(log, (EventLog{"first+a", "recruit+a"}));

    // Between steps: a component that does not listen, then one that does.
    tower.AddComponent<Silent>();
    tower.AddComponent<Listener>(log, "late");
    log.clear();
    b.GetTransform().SetPosition({1, 0, 0});
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(log, (EventLog{"first+b", "recruit+b", "late+b"}));

    // Leaving through destruction reports to all of them as well.
    log.clear();
    a.Destroy();
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(log, (EventLog{"first-a", "recruit-a", "late-a"}));
}

}  // namespace
