#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

TEST(RuntimeTest, Builds) {
    engine::Runtime runtime;
    runtime.CreateObject("a");
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(runtime.GetTime().FrameCount(), 1);
}

namespace {

class Counter : public engine::Component {
public:
    void Tick() override { ++ticks; }
    int ticks = 0;
};
// Ticks through its base: it must stay on the tick list.
class CounterChild : public Counter {};

// Asks, when enabled, whether a child below is active: the answer must already be the new one.
class ChildWatcher : public engine::Component {
public:
    void OnEnable() override { childActiveOnEnable = watched->ActiveInHierarchy(); }
    engine::SceneObject* watched = nullptr;
    bool childActiveOnEnable = false;
};

}  // namespace

TEST(RuntimeTest, ComponentsTickWhenTheyOrABaseOverrideTickAndTheirTreeIsActive) {
    engine::Runtime runtime;
    engine::SceneObject& root = runtime.CreateObject("root");
    engine::SceneObject& leaf = runtime.CreateObject("leaf", &runtime.CreateObject("mid", &root));
    auto& direct = leaf.AddComponent<Counter>();
    auto& inherited = leaf.AddComponent<CounterChild>();
    runtime.Step(1.0f / 60.0f);
    root.SetActive(false);
    runtime.Step(1.0f / 60.0f);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    root.SetActive(true);
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(direct.ticks, 2);
    EXPECT_EQ(inherited.ticks, 2);

    // Moving under an inactive parent deactivates; moving out again reactivates.
    engine::SceneObject& off = runtime.CreateObject("off");
    off.SetActive(false);
    leaf.SetParent(&off);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    EXPECT_FALSE(direct.IsActive());
    leaf.SetParent(&root);
    EXPECT_TRUE(leaf.ActiveInHierarchy());
    EXPECT_TRUE(direct.IsActive());
}

TEST(RuntimeTest, EnableHandlersSeeTheWholeSubtreeActiveAlready) {
    engine::Runtime runtime;
    engine::SceneObject& root = runtime.CreateObject("root");
    engine::SceneObject& child = runtime.CreateObject("child", &root);
    engine::SceneObject& grandchild = runtime.CreateObject("grandchild", &child);
    auto& watcher = child.AddComponent<ChildWatcher>();
    watcher.watched = &grandchild;
    root.SetActive(false);
    root.SetActive(true);
    EXPECT_TRUE(watcher.childActiveOnEnable);
}

TEST(RuntimeTest, AnObjectPlacedUnderADyingParentDiesWithIt) {
    engine::Runtime runtime;
    engine::SceneObject& doomed = runtime.CreateObject("doomed");
    engine::SceneObject& mover = runtime.CreateObject("mover");
    auto& moverTicks = mover.AddComponent<Counter>();
    doomed.Destroy();
    // Both ways into the dying subtree within the frame: created under it, and moved under it.
    runtime.CreateObject("born", &doomed);
    mover.SetParent(&doomed);
    EXPECT_TRUE(mover.IsDestroyed());
    EXPECT_FALSE(moverTicks.IsActive());
    runtime.Step(1.0f / 60.0f);
    for (const char* name : {"doomed", "born", "mover"}) {
        EXPECT_EQ(runtime.FindObject(name), nullptr) << name;
    }
    EXPECT_TRUE(runtime.RootObjects().empty());
}

namespace {

// A subclass of a kind that has a role bit carries the bit without being every holder of it.
class FramedImage : public engine::Image {};

}  // namespace

TEST(RuntimeTest, GetComponentTellsKindsWithARoleFromTheirSubclassesAndBases) {
    engine::Runtime runtime;
    engine::SceneObject& plain = runtime.CreateObject("plain");
    engine::Image& image = plain.AddComponent<engine::Image>();
    engine::SceneObject& framed = runtime.CreateObject("framed");
    auto& framedImage = framed.AddComponent<FramedImage>();
    engine::SceneObject& label = runtime.CreateObject("label");
    auto& text = label.AddComponent<engine::Text>();

    EXPECT_EQ(plain.GetComponent<engine::Image>(), &image);
    EXPECT_EQ(plain.GetComponent<engine::Graphic>(), &image);
    EXPECT_EQ(plain.GetComponent<FramedImage>(), nullptr);
    EXPECT_EQ(plain.GetComponent<engine::Text>(), nullptr);
    EXPECT_EQ(framed.GetComponent<engine::Image>(), &framedImage);
    EXPECT_EQ(framed.GetComponent<FramedImage>(), &framedImage);
    EXPECT_EQ(label.GetComponent<engine::Graphic>(), &text);
    EXPECT_EQ(label.GetComponent<const engine::Text>(), &text);
    EXPECT_EQ(label.GetComponent<engine::Image>(), nullptr);
    EXPECT_EQ(label.GetComponent<engine::SpriteRenderer>(), nullptr);
}

namespace {

// Writes "<name> start" and "<name> tick" into a shared log; it may switch its own object off
// when it starts, or add a component to its object on its first tick.
class StartRecorder : public engine::Component {
public:
    StartRecorder(std::vector<std::string>& log, std::string name) : log_(log), name_(name) {}
    void Start() override {
        log_.push_back(name_ + " start");
        if (switchOffOnStart) {
            Object().SetActive(false);
        }
    }
    void Tick() override {
        log_.push_back(name_ + " tick");
        if (addOnFirstTick != nullptr) {
            Object().AddComponent<StartRecorder>(log_, *addOnFirstTick);
            addOnFirstTick = nullptr;
        }
    }
    bool switchOffOnStart = false;
    const std::string* addOnFirstTick = nullptr;

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class StartOnly : public engine::Component {
public:
    explicit StartOnly(std::vector<std::string>& log) : log_(log) {}
    void Start() override { log_.push_back("only start"); }

private:
    std::vector<std::string>& log_;
};

class TickOnly : public engine::Component {
public:
    explicit TickOnly(std::vector<std::string>& log) : log_(log) {}
    void Tick() override { log_.push_back("plain tick"); }

private:
    std::vector<std::string>& log_;
};

}  // namespace

TEST(RuntimeTest, EachComponentStartsOnceRightBeforeItsFirstTickInCreationOrder) {
    std::vector<std::string> log;
    engine::Runtime runtime;
    const std::string late = "late";
    auto& first = runtime.CreateObject("a").AddComponent<StartRecorder>(log, "first");
    first.addOnFirstTick = &late;
    runtime.CreateObject("b").AddComponent<StartOnly>(log);
    runtime.CreateObject("c").AddComponent<TickOnly>(log);
    engine::SceneObject& hidden = runtime.CreateObject("d");
    hidden.SetActive(false);
    hidden.AddComponent<StartRecorder>(log, "hidden");

    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"first start", "first tick", "only start", "plain tick"}));
    log.clear();
    // The component added during the ticks starts in the next frame, at its place after the
    // others; the one on an inactive object waits until its object is on.
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"first tick", "plain tick", "late start", "late tick"}));
    log.clear();
    hidden.SetActive(true);
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"first tick", "plain tick", "hidden start",
                                             "hidden tick", "late tick"}));
    log.clear();
    // Started once: switched off and on again, nothing starts anew.
    hidden.SetActive(false);
    hidden.SetActive(true);
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"first tick", "plain tick", "hidden tick", "late tick"}));
}

TEST(RuntimeTest, AComponentThatSwitchesItsObjectOffAsItStartsDoesNotTick) {
    std::vector<std::string> log;
    engine::Runtime runtime;
    engine::SceneObject& object = runtime.CreateObject("cheat");
    object.AddComponent<StartRecorder>(log, "cheat").switchOffOnStart = true;
    runtime.Step(1.0f / 60.0f);
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"cheat start"}));
    EXPECT_FALSE(object.ActiveSelf());
}

namespace {

// Logs its name on every tick and runs what it was given to do on its next one.
class Scripted : public engine::Component {
public:
    Scripted(std::vector<std::string>& log, std::string name) : log_(log), name_(name) {}
    void Tick() override {
        log_.push_back(name_);
        if (onNextTick) {
            auto action = std::move(onNextTick);
            onNextTick = nullptr;
            action();
        }
    }
    std::function<void()> onNextTick;

private:
    std::vector<std::string>& log_;
    std::string name_;
};

}  // namespace

TEST(RuntimeTest, SwitchesDuringTheTicksFollowCreationOrder) {
    std::vector<std::string> log;
    engine::Runtime runtime;
    std::map<std::string, engine::SceneObject*> objects;
    std::map<std::string, Scripted*> scripts;
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"}) {
        objects[name] = &runtime.CreateObject(name);
        scripts[name] = &objects[name]->AddComponent<Scripted>(log, name);
    }
    objects["b"]->SetActive(false);
    objects["d"]->SetActive(false);
    auto frame = [&] {
        log.clear();
        runtime.Step(1.0f / 60.0f);
        return log;
    };
    using Ticks = std::vector<std::string>;
    EXPECT_EQ(frame(), (Ticks{"a", "c", "e", "f", "g"}));

    // Switched on during the ticks: later than the one running ticks this frame, earlier does
    // not. Switched off, or destroyed, before its turn: no tick. Off and on again before its
    // turn: one tick.
    scripts["a"]->onNextTick = [&] { objects["d"]->SetActive(true); };
    scripts["c"]->onNextTick = [&] {
        objects["b"]->SetActive(true);
        objects["e"]->SetActive(false);
        objects["f"]->SetActive(false);
        objects["f"]->SetActive(true);
        objects["g"]->Destroy();
    };
    EXPECT_EQ(frame(), (Ticks{"a", "c", "d", "f"}));
    // Switched on again, an object's components tick at their place in creation order.
    EXPECT_EQ(frame(), (Ticks{"a", "b", "c", "d", "f"}));
    objects["e"]->SetActive(true);
    objects["b"]->SetActive(false);
    objects["b"]->SetActive(true);
    EXPECT_EQ(frame(), (Ticks{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(runtime.FindObject("g"), nullptr);
}

TEST(RuntimeTest, RootObjectsFollowReparentingAndDestructionInCreationOrder) {
    engine::Runtime runtime;
    engine::SceneObject& a = runtime.CreateObject("a");
    engine::SceneObject& b = runtime.CreateObject("b");
    engine::SceneObject& c = runtime.CreateObject("c", &a);
    using Roots = std::vector<engine::SceneObject*>;
    EXPECT_EQ(runtime.RootObjects(), (Roots{&a, &b}));
    c.SetParent(nullptr);
    EXPECT_EQ(runtime.RootObjects(), (Roots{&a, &b, &c}));
    a.SetParent(&b);
    EXPECT_EQ(runtime.RootObjects(), (Roots{&b, &c}));
    a.SetParent(nullptr);
    engine::SceneObject& d = runtime.CreateObject("d");
    EXPECT_EQ(runtime.RootObjects(), (Roots{&a, &b, &c, &d}));
    b.Destroy();
    EXPECT_EQ(runtime.RootObjects(), (Roots{&a, &c, &d}));
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(runtime.RootObjects(), (Roots{&a, &c, &d}));
}
