/*
 * Drives coroutine routines through a real runtime and checks when they start, wait, resume, stop
 * and clean up. Each routine here is a small coroutine that reports through pointers to a test's
 * locals or through a string log; a test starts it on a component, steps whole frames and compares
 * what was written with the frame it was due. The fixture's runtime is destroyed after the test
 * body's locals, so a routine still suspended at the end of a fixture test must not touch those
 * locals while it is torn down. Tests whose cleanup code writes to locals therefore end the
 * routine first or own a runtime in an inner scope.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/routine/ScopeGuard.h"
#include "engine/scene/SceneObject.h"

namespace {

// At this step 30 frames make about half a second, which is what the frame counts in the timed
// tests rest on.
constexpr float kFrame = 1.0f / 60.0f;

class Host : public engine::Component {};

class RoutineTest : public ::testing::Test {
protected:
    // Frames are stepped one by one, since a routine waiting for the next frame resumes once per
    // step; a single long step would not stand in for several.
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            runtime.Step(kFrame);
        }
    }
    engine::RoutineScheduler& Routines() { return runtime.Routines(); }

    // Declared before object and host because both are references obtained from it, and members
    // are initialised in declaration order.
    engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
    engine::SceneObject& object = runtime.CreateObject("host");
    Host& host = object.AddComponent<Host>();
};

// Counts once inside StartRoutine, before its first wait, then once per step: after n steps the
// count is n + 1. It has no end of its own, so only a stop or the loss of its owner removes it.
engine::Routine CountFrames(int* count) {
    for (;;) {
        ++*count;
        co_await engine::NextFrame{};
    }
}

engine::Routine MarkThenWait(bool* started, bool* resumed) {
    *started = true;
    co_await engine::NextFrame{};
    *resumed = true;
}

// The different ways of waiting "nothing", each of which must resume on the next frame.
enum class ZeroWait { NextFrame, Seconds, Realtime, NullWait, ZeroReusable };

// Stores the frame number at which the wait let go, so a wait that resumes too early or too late
// shows up as a wrong number and not just as a flag.
engine::Routine WaitZero(ZeroWait kind, int* resumedAtFrame, const engine::Time* time) {
    static const engine::Wait zero{0.0f, engine::TimeStream::Scaled};
    switch (kind) {
        case ZeroWait::NextFrame:
            co_await engine::NextFrame{};
            break;
        case ZeroWait::Seconds:
            co_await engine::WaitSeconds{0.0f};
            break;
        case ZeroWait::Realtime:
            co_await engine::WaitRealtime{0.0f};
            break;
        case ZeroWait::NullWait:
            co_await engine::WaitFor{static_cast<const engine::Wait*>(nullptr)};
            break;
        case ZeroWait::ZeroReusable:
            co_await engine::WaitFor{zero};
            break;
    }
    *resumedAtFrame = static_cast<int>(time->FrameCount());
}

engine::Routine WaitOn(const engine::Wait* wait, bool* done) {
    co_await engine::WaitFor{wait};
    *done = true;
}

engine::Routine WaitScaled(float seconds, bool* done) {
    co_await engine::WaitSeconds{seconds};
    *done = true;
}

engine::Routine WaitReal(float seconds, bool* done) {
    co_await engine::WaitRealtime{seconds};
    *done = true;
}

}  // namespace

// The body runs inside StartRoutine itself, so started is already set before any frame has been
// stepped.
TEST_F(RoutineTest, RunsAtOnceUpToItsFirstSuspension) {
    bool started = false;
    bool resumed = false;
    host.StartRoutine(MarkThenWait(&started, &resumed));
    EXPECT_TRUE(started);
    EXPECT_FALSE(resumed);
    Steps(1);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, EveryZeroWaitResumesOnTheNextFrame) {
    Steps(3);  // not the first frame, so "next" is not confused with "frame 1"
    const ZeroWait kinds[] = {ZeroWait::NextFrame, ZeroWait::Seconds, ZeroWait::Realtime,
                              ZeroWait::NullWait, ZeroWait::ZeroReusable};
    // -1 stands for "never resumed", which no real frame number can equal.
    int resumedAt[5] = {-1, -1, -1, -1, -1};
    for (int i = 0; i < 5; ++i) {
        host.StartRoutine(WaitZero(kinds[i], &resumedAt[i], &runtime.GetTime()));
    }
    // Started after frame 3, each wait is due in frame 4. The second step lets a wait that is one
    // frame late record 5 instead of staying at -1.
    Steps(2);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(resumedAt[i], 4) << "wait kind " << i;
    }
}

// With the time scale at 0 only real time advances. The checks sit one frame either side of 0.5 s,
// at 29 frames (about 0.483 s) and 31 frames (about 0.517 s), so rounding in the summed frame
// times cannot decide the result at exactly 30.
TEST_F(RoutineTest, ScaledWaitsStopWhilePausedAndRealtimeWaitsGoOn) {
    static const engine::Wait scaledWait{0.5f, engine::TimeStream::Scaled};
    static const engine::Wait realWait{0.5f, engine::TimeStream::Unscaled};
    bool seconds = false;
    bool realtime = false;
    bool reusableScaled = false;
    bool reusableReal = false;
    bool reusableRealTwice = false;
    runtime.GetTime().SetTimeScale(0.0f);
    host.StartRoutine(WaitScaled(0.5f, &seconds));
    host.StartRoutine(WaitReal(0.5f, &realtime));
    host.StartRoutine(WaitOn(&scaledWait, &reusableScaled));
    host.StartRoutine(WaitOn(&realWait, &reusableReal));
    host.StartRoutine(WaitOn(&realWait, &reusableRealTwice));  // one Wait shared by two routines

    Steps(29);
    EXPECT_FALSE(realtime);
    Steps(2);
    EXPECT_TRUE(realtime);
    EXPECT_TRUE(reusableReal);
    EXPECT_TRUE(reusableRealTwice);
    Steps(60);
    EXPECT_FALSE(seconds);
    EXPECT_FALSE(reusableScaled);

    // The 91 paused frames must have counted for nothing: the scaled waits still need their full
    // half second from here.
    runtime.GetTime().SetTimeScale(1.0f);
    Steps(29);
    EXPECT_FALSE(seconds);
    Steps(2);
    EXPECT_TRUE(seconds);
    EXPECT_TRUE(reusableScaled);
}

// Every counter is 1 on starting and 2 after the first step. Stopping the first leaves a at 2
// while b reaches 3; stopping all of host's routines then holds b at 3 while c, owned by the other
// component on the same object, goes on to 4.
TEST_F(RoutineTest, StopOneAndStopAllLeaveOtherOwnersAlone) {
    Host& other = object.AddComponent<Host>();
    int a = 0;
    int b = 0;
    int c = 0;
    engine::RoutineHandle first = host.StartRoutine(CountFrames(&a));
    host.StartRoutine(CountFrames(&b));
    other.StartRoutine(CountFrames(&c));
    Steps(1);

    host.StopRoutine(first);
    // StopRoutine also empties the handle it was given.
    EXPECT_TRUE(first.Empty());
    Steps(1);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);

    host.StopAllRoutines();
    Steps(1);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 4);
    EXPECT_EQ(Routines().RunningCount(), 1u);
}

TEST_F(RoutineTest, StoppingAFinishedOrEmptyHandleStopsNothing) {
    bool started = false;
    bool resumed = false;
    engine::RoutineHandle finished = host.StartRoutine(MarkThenWait(&started, &resumed));
    Steps(1);
    ASSERT_TRUE(resumed);
    // The finished routine's slot is reused by the next one: the old handle must not reach it.
    int count = 0;
    engine::RoutineHandle running = host.StartRoutine(CountFrames(&count));
    // Makes sure the slot really was reused; without that, the stop below would prove nothing
    // about stale handles.
    EXPECT_EQ(running.slot, finished.slot);
    host.StopRoutine(finished);
    engine::RoutineHandle empty;
    host.StopRoutine(empty);
    Steps(1);
    // One count at the start and one from the step. Had the old handle reached the new routine,
    // this would still be 1.
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(Routines().IsRunning(running));
}

namespace {

engine::Routine StopSelf(Host* host, engine::RoutineHandle* self, std::vector<std::string>* log) {
    log->push_back("before");
    // The handle behind self is assigned only once StartRoutine returns, so the routine has to
    // suspend before it may read it.
    co_await engine::NextFrame{};
    // Stopping the routine that is currently running does not cut it off here: the next line still
    // runs, and the routine ends at the co_await after it.
    host->StopRoutine(*self);
    log->push_back("after stop");
    co_await engine::NextFrame{};
    log->push_back("never");
}

}  // namespace

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextSuspension) {
    std::vector<std::string> log;
    engine::RoutineHandle self;
    self = host.StartRoutine(StopSelf(&host, &self, &log));
    Steps(3);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after stop"}));
    EXPECT_EQ(Routines().RunningCount(), 0u);
}

namespace {

// With frames at 0 the loop body never runs, so the child finishes without suspending although it
// is still a coroutine.
engine::Routine Child(std::vector<std::string>* log, int frames) {
    log->push_back("child start");
    for (int i = 0; i < frames; ++i) {
        co_await engine::NextFrame{};
    }
    log->push_back("child end");
}

engine::Routine Parent(std::vector<std::string>* log, int childFrames) {
    log->push_back("parent start");
    co_await Child(log, childFrames);
    log->push_back("parent after child");
    co_await engine::NextFrame{};
    log->push_back("parent end");
}

}  // namespace

// With two child frames, step 1 resumes the child into its second wait, step 2 ends it, step 3
// resumes the parent and step 4 ends the parent. The parent goes on one frame after the child's
// end, not in the same one.
TEST_F(RoutineTest, ParentResumesAfterItsChildFinishes) {
    std::vector<std::string> log;
    host.StartRoutine(Parent(&log, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    // An awaited child counts as a running routine of its own.
    EXPECT_EQ(Routines().RunningCount(), 2u);
    Steps(2);
    EXPECT_EQ(log.back(), "child end");
    Steps(1);
    EXPECT_EQ(log.back(), "parent after child");
    Steps(1);
    EXPECT_EQ(log.back(), "parent end");
    EXPECT_EQ(Routines().RunningCount(), 0u);
}

// Nothing is stepped here: all four entries must be logged within StartRoutine, up to the parent's
// own wait.
TEST_F(RoutineTest, ChildThatNeverSuspendsLetsTheParentGoStraightOn) {
    std::vector<std::string> log;
    host.StartRoutine(Parent(&log, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end",
                                             "parent after child"}));
}

// The child has waits left when its parent is stopped. Both are gone at once, before another step,
// and the ten steps that follow would be enough for "child end" to appear if the child had
// survived.
TEST_F(RoutineTest, StoppingAParentStopsTheChildItAwaits) {
    std::vector<std::string> log;
    engine::RoutineHandle parent = host.StartRoutine(Parent(&log, 5));
    Steps(1);
    host.StopRoutine(parent);
    EXPECT_EQ(Routines().RunningCount(), 0u);
    Steps(10);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
}

namespace {

// Runs inside the parent's co_await. Without suspending, it would normally let the parent carry
// straight on, which the stop must prevent; with suspending, the child itself must not resume
// either.
engine::Routine ChildStoppingParent(Host* host, engine::RoutineHandle* parent, bool suspend,
                                    std::vector<std::string>* log) {
    host->StopRoutine(*parent);
    log->push_back("child stopped parent");
    if (suspend) {
        co_await engine::NextFrame{};
        log->push_back("child resumed");
    }
}

engine::Routine ParentOf(Host* host, engine::RoutineHandle* self, bool childSuspends,
                         std::vector<std::string>* log) {
    // Lets StartRoutine return and fill in the handle before the child reads it through self.
    co_await engine::NextFrame{};
    co_await ChildStoppingParent(host, self, childSuspends, log);
    log->push_back("parent went on");
}

}  // namespace

// The parent's code is on the stack while its child first runs: stopping it there must wait
// for it to suspend rather than destroy it under its own feet, and then take the child too.
TEST_F(RoutineTest, ChildStoppingItsParentDuringItsFirstRun) {
    for (bool childSuspends : {false, true}) {
        std::vector<std::string> log;
        engine::RoutineHandle parent;
        parent = host.StartRoutine(ParentOf(&host, &parent, childSuspends, &log));
        // The first step runs the child and the stop; the other two give a wrongly surviving
        // parent or child time to log.
        Steps(3);
        EXPECT_EQ(log, (std::vector<std::string>{"child stopped parent"}))
            << "child suspends: " << childSuspends;
        EXPECT_EQ(Routines().RunningCount(), 0u);
    }
}

TEST_F(RoutineTest, RoutinesDieWithTheirComponentAndOnDeactivation) {
    int destroyed = 0;
    int deactivated = 0;
    engine::SceneObject& other = runtime.CreateObject("other");
    Host& otherHost = other.AddComponent<Host>();
    host.StartRoutine(CountFrames(&destroyed));
    otherHost.StartRoutine(CountFrames(&deactivated));
    Steps(1);

    object.Destroy();
    other.SetActive(false);
    EXPECT_EQ(Routines().RunningCount(), 1u);  // deactivation stops at once, destruction later
    Steps(1);
    EXPECT_EQ(Routines().RunningCount(), 0u);
    // The destroyed object's routine still ran in the frame of the call: destruction is deferred.
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(deactivated, 2);
    // Switching the object on again does not bring back the routines that deactivation stopped, so
    // the count stays at 2.
    other.SetActive(true);
    Steps(2);
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(deactivated, 2);
}

namespace {

// Sets a flag for as long as it runs, as the wave loop's spawner does; the guard clears it.
engine::Routine Flagged(bool* flag, int* cleared, int frames) {
    *flag = true;
    // The guard lives in the coroutine's frame, so it runs both when the body ends and when the
    // frame is destroyed while suspended.
    engine::ScopeGuard guard{[flag, cleared] {
        *flag = false;
        // A count, unlike the flag, tells one run of the guard from two.
        ++*cleared;
    }};
    for (int i = 0; i < frames; ++i) {
        co_await engine::NextFrame{};
    }
}

// Awaits a child that holds the guard: stopping the parent must reach it too.
engine::Routine AwaitsFlagged(bool* flag, int* cleared) {
    // Far more frames than the test steps, so the child can only end through its parent.
    co_await Flagged(flag, cleared, 1000);
}

enum class RoutineEnd { Finishes, Stopped, ParentStopped, OwnerDestroyed, OwnerSwitchedOff };
// Indexed by the enum's value, so the order must match RoutineEnd.
constexpr const char* kRoutineEndNames[] = {"Finishes", "Stopped", "ParentStopped",
                                            "OwnerDestroyed", "OwnerSwitchedOff"};
// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so it
// must stay in the enum's namespace.
void PrintTo(RoutineEnd end, std::ostream* os) {
    *os << kRoutineEndNames[static_cast<int>(end)];
}

}  // namespace

class RoutineGuardTest : public RoutineTest, public ::testing::WithParamInterface<RoutineEnd> {};

TEST_P(RoutineGuardTest, TheGuardRunsOnceHoweverTheRoutineEnds) {
    bool flag = false;
    int cleared = 0;
    const RoutineEnd end = GetParam();
    engine::RoutineHandle handle = end == RoutineEnd::ParentStopped
                                       ? host.StartRoutine(AwaitsFlagged(&flag, &cleared))
                                       : host.StartRoutine(Flagged(&flag, &cleared, 3));
    // Flagged waits three frames, so after two steps it is still suspended in every case, and the
    // Finishes case ends by itself in the steps below.
    Steps(2);
    ASSERT_TRUE(flag);
    ASSERT_EQ(cleared, 0);
    switch (end) {
        case RoutineEnd::Finishes:
            break;
        case RoutineEnd::Stopped:
        case RoutineEnd::ParentStopped:
            host.StopRoutine(handle);
            EXPECT_FALSE(flag);  // at the stop, not at some later frame
            break;
        case RoutineEnd::OwnerDestroyed:
            // Destruction is deferred to the next step, so the flag is not checked here as it is
            // in the other cases.
            object.Destroy();
            break;
        case RoutineEnd::OwnerSwitchedOff:
            object.SetActive(false);
            EXPECT_FALSE(flag);
            break;
    }
    Steps(3);
    EXPECT_FALSE(flag);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(Routines().RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ends, RoutineGuardTest,
                         ::testing::Values(RoutineEnd::Finishes, RoutineEnd::Stopped,
                                           RoutineEnd::ParentStopped, RoutineEnd::OwnerDestroyed,
                                           RoutineEnd::OwnerSwitchedOff),
                         [](const ::testing::TestParamInfo<RoutineEnd>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, which new entries must respect.
                             return std::string(kRoutineEndNames[static_cast<int>(info.param)]);
                         });

TEST_F(RoutineTest, AGuardRunEarlyDoesNotRunAgainAtTheEnd) {
    int runs = 0;
    {
        engine::ScopeGuard guard{[&runs] { ++runs; }};
        // Running the guard by hand uses it up: leaving the block must not call it a second time.
        guard.Run();
        EXPECT_EQ(runs, 1);
    }
    EXPECT_EQ(runs, 1);
}

TEST(RoutineTeardownTest, GuardsRunBeforeTheirComponentIsDestroyed) {
    struct Spawner : engine::Component {
        bool spawning = false;
        std::vector<std::string>* log = nullptr;
        engine::Routine Spawn() {
            spawning = true;
            // The guard reads members through this, so the routine's frame has to be destroyed
            // while the component still exists.
            engine::ScopeGuard guard{[this] { log->push_back(spawning ? "cleared" : "twice"); }};
            // Much longer than the single step taken, so the routine is still suspended when the
            // runtime goes away.
            co_await engine::WaitSeconds{100.0f};
        }
        void OnDestroy() override { log->push_back("destroyed"); }
    };
    // Outlives the runtime in the block below, whose destruction writes both entries.
    std::vector<std::string> log;
    {
        engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
        Spawner& spawner = runtime.CreateObject("spawner").AddComponent<Spawner>();
        spawner.log = &log;
        spawner.StartRoutine(spawner.Spawn());
        runtime.Step(kFrame);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"cleared", "destroyed"}));
}

namespace {

engine::Routine UntilThenWhile(const int* counter, std::vector<int>* resumedAt) {
    // The condition reads the counter through a pointer, so each check sees the test's current
    // value.
    co_await engine::WaitUntil{[counter] { return *counter >= 2; }};
    resumedAt->push_back(*counter);
    co_await engine::WaitWhile{[counter] { return *counter < 5; }};
    resumedAt->push_back(*counter);
    // Already true: no frame is lost.
    co_await engine::WaitUntil{[] { return true; }};
    resumedAt->push_back(*counter);
}

}  // namespace

TEST_F(RoutineTest, WaitUntilAndWhileResumeOnTheFrameTheConditionTurns) {
    int counter = 0;
    std::vector<int> resumedAt;
    host.StartRoutine(UntilThenWhile(&counter, &resumedAt));
    // The loop uses the outer counter itself, set before each step. The first wait lets go at 2
    // and the second at 5; the third condition already holds, so it adds another 5 in that same
    // frame.
    for (counter = 1; counter <= 6; ++counter) {
        runtime.Step(kFrame);
    }
    EXPECT_EQ(resumedAt, (std::vector<int>{2, 5, 5}));
    EXPECT_EQ(Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DescribeNamesTheRoutineAndWhatItWaitsFor) {
    // The lambda object is gone once this statement ends, while its coroutine lives on. That works
    // because it captures nothing; captures would be read from a dead object after the first
    // suspension.
    engine::RoutineHandle spawner = host.StartRoutine(
        []() -> engine::Routine { co_await engine::WaitSeconds{1.5f}; }(), "spawn enemies");
    engine::RoutineHandle unnamed =
        host.StartRoutine([]() -> engine::Routine { co_await engine::NextFrame{}; }());
    EXPECT_EQ(Routines().Describe(spawner), "spawn enemies waiting 1.50 s of game time");
    EXPECT_EQ(Routines().DescribeOwnedBy(&host),
              "spawn enemies waiting 1.50 s of game time; an unnamed routine waiting a frame");
    // The unnamed routine has finished by now, and a handle to a finished routine describes as an
    // empty string.
    Steps(2);
    EXPECT_EQ(Routines().Describe(unnamed), "");
}
