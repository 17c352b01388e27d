/*
 * Subscribes handlers to events, raises them and compares what was called, in what order, and how
 * many handlers remain. A subscription gives back a connection, which ends it on request, while a
 * scoped connection also ends it when destroyed or replaced. The cases cover changes to the
 * handler list during a raise, connections that outlive their event, and components whose
 * subscriptions to a static event must go when they are destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace {

using Log = std::vector<std::string>;

// Holds the log by pointer without owning it, so the log must outlive the listener.
struct Listener {
    Log* log;
    std::string name;
    void OnValue(int value) { log->push_back(name + " " + std::to_string(value)); }
};

}  // namespace

TEST(EventTest, CallsHandlersInOrderUntilDisconnected) {
    engine::Event<int> event;
    Log log;
    Listener member{&log, "member"};
    engine::Connection lambda =
        event.Subscribe([&log](int v) { log.push_back(std::to_string(v)); });
    engine::Connection method = event.Subscribe(&member, &Listener::OnValue);
    EXPECT_EQ(event.HandlerCount(), 2u);

    event.Raise(7);
    lambda.Disconnect();
    lambda.Disconnect();  // twice is harmless
    event.Raise(8);
    EXPECT_EQ(log, (Log{"7", "member 7", "member 8"}));
    EXPECT_EQ(event.HandlerCount(), 1u);
    EXPECT_FALSE(lambda.Connected());
    EXPECT_TRUE(method.Connected());
}

TEST(EventTest, HandlerDisconnectingItselfMidRaise) {
    engine::Event<> event;
    Log log;
    // Declared before the handler that captures it by reference. It is assigned once Subscribe
    // returns, and the handler reads it only during a raise.
    engine::Connection once;
    event.Subscribe([&log] { log.push_back("first"); });
    once = event.Subscribe([&] {
        log.push_back("once");
        once.Disconnect();
    });
    event.Subscribe([&log] { log.push_back("last"); });

    event.Raise();
    event.Raise();
    // Removing the middle handler mid-raise must not make the first raise skip "last".
    EXPECT_EQ(log, (Log{"first", "once", "last", "first", "last"}));
    EXPECT_EQ(event.HandlerCount(), 2u);
}

TEST(EventTest, HandlerRemovedMidRaiseIsNotCalledAndOneAddedWaitsForTheNextRaise) {
    engine::Event<> event;
    Log log;
    engine::Connection later;
    bool added = false;
    event.Subscribe([&] {
        log.push_back("remover");
        later.Disconnect();
        if (!added) {
            added = true;
            event.Subscribe([&log] { log.push_back("added"); });
        }
    });
    later = event.Subscribe([&log] { log.push_back("later"); });

    event.Raise();
    EXPECT_EQ(log, (Log{"remover"}));
    // The two left are the remover and the added handler, which counts at once although it has not
    // been called yet.
    EXPECT_EQ(event.HandlerCount(), 2u);
    event.Raise();
    EXPECT_EQ(log, (Log{"remover", "remover", "added"}));
}

TEST(EventTest, ScopedConnectionDisconnectsOnDestructionAndReplacement) {
    engine::Event<int> event;
    int calls = 0;
    {
        engine::ScopedConnection scoped = event.Subscribe([&calls](int) { ++calls; });
        // The move hands the subscription over: one handler remains, and the emptied source has
        // nothing to disconnect.
        engine::ScopedConnection moved = std::move(scoped);
        event.Raise(1);
        EXPECT_EQ(event.HandlerCount(), 1u);
        moved = event.Subscribe([&calls](int) { calls += 10; });  // the first one goes
        EXPECT_EQ(event.HandlerCount(), 1u);
        event.Raise(2);
    }
    EXPECT_EQ(event.HandlerCount(), 0u);
    event.Raise(3);
    // The first raise adds 1, the second adds 10 through the replacement, and the third finds no
    // handler: 11.
    EXPECT_EQ(calls, 11);
}

TEST(EventTest, ConnectionOutlivingItsEventIsHarmless) {
    // Both are declared outside the block so that they are destroyed after the event.
    engine::ScopedConnection scoped;
    engine::Connection plain;
    {
        auto event = std::make_unique<engine::Event<>>();
        scoped = event->Subscribe([] {});
        plain = event->Subscribe([] {});
    }
    EXPECT_FALSE(plain.Connected());
    plain.Disconnect();
}  // `scoped` disconnects from an event that is gone

namespace {

// A game object's listener on a static event, as the game's managers hold them.
struct WaveEvents {
    // Static, so it outlives each runtime, and a handler left behind would carry over into later
    // code.
    static inline engine::Event<int> OnWaveStarted;
};

class WaveListener : public engine::Component {
public:
    WaveListener() {
        // The handler captures this, so the subscription must not outlive the component; the
        // scoped member ends it on destruction.
        connection_ = WaveEvents::OnWaveStarted.Subscribe([this](int wave) { lastWave = wave; });
    }
    int lastWave = 0;

private:
    engine::ScopedConnection connection_;
};

}  // namespace

TEST(EventTest, TearingAScenesObjectsDownLeavesStaticEventsEmpty) {
    {
        engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
        engine::SceneObject& a = runtime.CreateObject("a");
        WaveListener& listener = a.AddComponent<WaveListener>();
        runtime.CreateObject("b").AddComponent<WaveListener>();
        WaveEvents::OnWaveStarted.Raise(4);
        EXPECT_EQ(listener.lastWave, 4);

        a.Destroy();
        // The step carries out the requested destruction, leaving only the listener on "b".
        runtime.Step(1.0f / 60.0f);
        EXPECT_EQ(WaveEvents::OnWaveStarted.HandlerCount(), 1u);
    }
    // Leaving the block destroys the runtime and with it the listener on "b".
    EXPECT_EQ(WaveEvents::OnWaveStarted.HandlerCount(), 0u);
}
