/*
 * Steps a Runtime by fixed amounts and checks what its TweenManager has done to plain floats,
 * colours and object transforms by then. The EaseTest cases call the easing functions directly,
 * while the TweenTest cases create tweens through the fixture, advance time with Seconds or Step
 * and compare values, callback counts and handle states. Most of them use linear easing, so an
 * expected value is simply the start plus the elapsed fraction of the distance. Later cases cover
 * sequences, changes made from inside callbacks, handles that outlive their tween, and tweens
 * whose target object is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Curve.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Vector3;
using Log = std::vector<std::string>;

// Steps are a quarter second: exact in binary, so positions land on loop boundaries exactly.
constexpr float kQuarter = 0.25f;

class TweenTest : public ::testing::Test {
protected:
    // Takes whole steps until the sum reaches the requested time: 0.75 gives three quarter steps.
    // A time that is not a multiple of the step overshoots, so 0.3 would run two steps and advance
    // 0.5.
    void Seconds(float seconds, float step = kQuarter) {
        for (float t = 0.0f; t < seconds; t += step) {
            runtime.Step(step);
        }
    }
    // Replaces the default OutQuad ease, and returns the handle so that a test can go on
    // configuring the tween.
    engine::Tween Linear(float* value, float end, float duration) {
        return tweens.ToFloat(value, end, duration).SetEase(Ease::Linear);
    }

    // Declared before tweens because members are initialised in order, and Runtime::Current() has
    // to find this runtime when the reference is bound.
    engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
    engine::TweenManager& tweens = engine::Runtime::Current().Tweens();
};

}  // namespace

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneAndKnowsItsName) {
    // Relies on the eases being numbered without gaps from zero up to InOutBounce. One added after
    // it would lie outside the loop. The ends are compared exactly, since a finished tween is
    // expected to land on its end value without rounding.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(engine::EaseValue(ease, 0.0f), 0.0f) << engine::EaseName(ease);
        EXPECT_EQ(engine::EaseValue(ease, 1.0f), 1.0f) << engine::EaseName(ease);
        EXPECT_EQ(engine::EaseFromName(engine::EaseName(ease)), ease);
    }
    // A name that matches no ease gives an empty optional, not a default ease.
    EXPECT_FALSE(engine::EaseFromName("OutQuadratic").has_value());
}

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOut eases are sampled in either half because each half has its own formula: InOutQuad
    // gives 2 * 0.25 * 0.25 = 0.125 at 0.25, and 1 - 0.125 = 0.875 at 0.75. Values outside 0 to 1
    // are intended: InBack dips below the start, while OutBack and OutElastic pass the end.
    // OutBounce first touches the end at 1 / 2.75.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},          {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},      {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::OutQuart, 0.5f, 0.9375f},       {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::InOutSine, 0.5f, 0.5f},         {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutCirc, 0.5f, 0.8660254f},     {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},     {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f}, {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(engine::EaseValue(c.ease, c.t), c.expected, 1e-5f)
            << engine::EaseName(c.ease) << " at " << c.t;
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheEndIsExact) {
    float value = 2.0f;
    tweens.ToFloat(&value, 6.0f, 1.0f);
    Seconds(0.5f);
    // Halfway through, OutQuad has covered 1 - 0.5 * 0.5 = 0.75 of the distance, so the value is 2
    // + 4 * 0.75 = 5.
    EXPECT_FLOAT_EQ(value, 2.0f + 4.0f * 0.75f);
    Seconds(0.5f);
    EXPECT_EQ(value, 6.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, ScaledTweensStopAtTimeScaleZeroAndUnscaledGoOn) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    // The first half second passes at scale 0 and the second at scale 0.5. The scaled tween
    // therefore sees 0 + 0.25 seconds, while the unscaled one sees the full second.
    runtime.GetTime().SetTimeScale(0.0f);
    Linear(&scaled, 1.0f, 1.0f);
    Linear(&unscaled, 1.0f, 1.0f).SetUpdate(engine::TimeStream::Unscaled);
    Seconds(0.5f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    runtime.GetTime().SetTimeScale(0.5f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

// The curve replaces the ease function, and its value is used as the fraction of the way to the
// end. Since it finishes at 0, the completed tween rests on its start value and not on 10.
TEST_F(TweenTest, CurveEaseMapsTheElapsedFraction) {
    // Up and back down: the value flashes to the end and returns to the start.
    const engine::Curve pulse(
        {{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    float value = 0.0f;
    tweens.ToFloat(&value, 10.0f, 1.0f).SetEase(pulse);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    Seconds(0.25f);
    // Between keys the result depends on how the curve interpolates, so the expected value comes
    // from the curve itself.
    EXPECT_FLOAT_EQ(value, 10.0f * pulse.Evaluate(0.75f));
    Seconds(0.25f);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenItEndsAndFromAppliesAtOnce) {
    float delayed = 1.0f;
    Linear(&delayed, 3.0f, 1.0f).SetDelay(0.5f);
    Seconds(0.25f);
    delayed = 2.0f;  // moved by something else during the delay
    Seconds(0.75f);
    // Half a second of the total goes to the delay and half to the tween. The start is read when
    // the delay ends, so the value is 2 + (3 - 2) * 0.5 = 2.5. Had 1 been read at creation, it
    // would be 2.
    EXPECT_FLOAT_EQ(delayed, 2.5f);

    float from = 0.0f;
    // From writes its value immediately, before any step. Half of the way from -1 to 1 is then 0.
    Linear(&from, 1.0f, 1.0f).From(-1.0f);
    EXPECT_EQ(from, -1.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(from, 0.0f);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    struct Case {
        int loops;
        LoopType type;
        float at;
        float expected;
        bool complete;
    };
    // A yoyo runs every second pass backwards. At 1.25 it is a quarter into the second pass, so 1
    // - 0.25 = 0.75, and at 11.25 it is in the twelfth pass, again a backward one. An even number
    // of passes ends at the start and an odd number at the end. A restarting tween that completes
    // at 3.0 stays on 1 and does not wrap to 0. A count of -1 loops without end.
    const Case cases[] = {
        {3, LoopType::Restart, 1.5f, 0.5f, false},     {3, LoopType::Restart, 2.25f, 0.25f, false},
        {3, LoopType::Restart, 3.0f, 1.0f, true},      {2, LoopType::Yoyo, 1.25f, 0.75f, false},
        {2, LoopType::Yoyo, 2.0f, 0.0f, true},         {3, LoopType::Yoyo, 3.0f, 1.0f, true},
        {-1, LoopType::Restart, 10.25f, 0.25f, false}, {-1, LoopType::Yoyo, 11.25f, 0.75f, false},
    };
    for (const Case& c : cases) {
        float value = 0.0f;
        int completions = 0;
        engine::Tween tween =
            Linear(&value, 1.0f, 1.0f).SetLoops(c.loops, c.type).OnComplete([&completions] {
                ++completions;
            });
        Seconds(c.at);
        EXPECT_FLOAT_EQ(value, c.expected) << c.loops << " loops at " << c.at;
        EXPECT_EQ(completions, c.complete ? 1 : 0) << c.loops << " loops at " << c.at;
        if (c.complete) {
            // Runs on past the end to show that OnComplete does not fire again.
            Seconds(1.0f);
            EXPECT_EQ(completions, 1) << "completes once";
            EXPECT_FALSE(tween.IsActive());
        }
        // Endless and unfinished tweens would go on writing to value and completions, which go out
        // of scope with this iteration.
        tween.Kill();
    }
}

TEST_F(TweenTest, SpeedBasedDurationFollowsTheDistance) {
    engine::SceneObject& box = runtime.CreateObject("box");
    box.GetTransform().SetPosition({2.0f, 0.0f});
    // With SetSpeedBased the 5 is units per second and not a duration. The distance is 10, so the
    // fall lasts 2 seconds and has covered 7.5 after 1.5 seconds.
    engine::Tween fall =
        tweens.Move(box.GetTransform(), {2.0f, -8.0f}, 5.0f).SetSpeedBased().SetEase(Ease::Linear);
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(box.GetTransform().Position().y, -7.5f);
    EXPECT_TRUE(fall.IsPlaying());
    Seconds(0.5f);
    EXPECT_EQ(box.GetTransform().Position(), Vector3(2.0f, -8.0f));
    EXPECT_FALSE(fall.IsActive());
}

TEST_F(TweenTest, RotationSlerpsAndColourBlends) {
    engine::SceneObject& arrow = runtime.CreateObject("arrow");
    tweens.Rotate(arrow.GetTransform(), engine::Quaternion::FromZDegrees(90.0f), 1.0f)
        .SetEase(Ease::Linear);
    engine::Color tint = engine::Color::Black();
    // The getter supplies the start and the setter receives each blended value, so any variable
    // can be eased without a pointer to it. Alpha goes from 1 down to 0 and is blended like the
    // other channels.
    tweens
        .To([&tint] { return tint; }, [&tint](engine::Color c) { tint = c; },
            engine::Color(1.0f, 0.5f, 0.0f, 0.0f), 1.0f)
        .SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(arrow.GetTransform().Rotation().ZDegrees(), 45.0f, 1e-3f);
    EXPECT_FLOAT_EQ(tint.r, 0.5f);
    EXPECT_FLOAT_EQ(tint.g, 0.25f);
    EXPECT_FLOAT_EQ(tint.a, 0.5f);
}

namespace {

// Starts one tween from Tick and a second from the first one's completion callback, so the test
// can tell apart the frames in which each begins to move.
class Starter : public engine::Component {
public:
    void Tick() override {
        // Tick runs every frame, so without the flag a new tween on value would start each time.
        if (!started) {
            started = true;
            engine::Runtime::Current()
                .Tweens()
                .ToFloat(&value, 1.0f, 1.0f)
                .SetEase(Ease::Linear)
                .OnComplete([this] {
                    engine::Runtime::Current()
                        .Tweens()
                        .ToFloat(&next, 1.0f, 1.0f)
                        .SetEase(Ease::Linear);
                });
        }
    }
    bool started = false;
    float value = 0.0f;
    float next = 0.0f;
};

}  // namespace

// A tween started in a tick moves in that same frame; one started from a tween callback waits
// for the next frame.
TEST_F(TweenTest, FrameOfTheFirstAdvance) {
    Starter& starter = runtime.CreateObject("starter").AddComponent<Starter>();
    runtime.Step(kQuarter);
    EXPECT_FLOAT_EQ(starter.value, 0.25f);
    Seconds(0.75f);
    EXPECT_EQ(starter.value, 1.0f);
    // The callback ran during this frame's tween update, so the tween it started has not advanced
    // yet.
    EXPECT_EQ(starter.next, 0.0f);
    runtime.Step(kQuarter);
    EXPECT_FLOAT_EQ(starter.next, 0.25f);
}

TEST_F(TweenTest, SequencePlacesItemsAndFiresCallbacksInTimelineOrder) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
    Log log;
    // Gives a tween a completion callback that logs its name, then passes the handle on so the
    // call fits inside Append, Join or Insert.
    auto logged = [&log](engine::Tween t, const char* name) {
        return t.OnComplete([&log, name] { log.push_back(name); });
    };
    engine::Sequence sequence = tweens.CreateSequence();
    // The timeline in seconds: a runs 0 to 1, b joins it at 0 and ends at 0.5, "after a" fires at
    // 1, c runs 1 to 2, d runs 0.25 to 0.5, then a gap leads to "end" at 2.5. Insert leaves the
    // append position alone, so the interval starts at 2, where c ends, and not where d does.
    sequence.Append(logged(Linear(&a, 1.0f, 1.0f), "a"))
        .Join(logged(Linear(&b, 1.0f, 0.5f), "b"))
        .AppendCallback([&log] { log.push_back("after a"); })
        .Append(logged(Linear(&c, 1.0f, 1.0f), "c"))
        .Insert(0.25f, logged(Linear(&d, 1.0f, 0.25f), "d"))
        .AppendInterval(0.5f)
        .AppendCallback([&log] { log.push_back("end"); });
    sequence.OnComplete([&log] { log.push_back("sequence"); });

    Seconds(0.25f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(d, 0.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(d, 1.0f);
    EXPECT_EQ(c, 0.0f);  // not reached yet
    Seconds(0.75f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    // Both b and d end at 0.5, and a ends at 1 together with the "after a" callback. In each tie
    // the expected order is the one in which they were added.
    EXPECT_EQ(log, (Log{"b", "d", "a", "after a"}));
    Seconds(1.0f);
    EXPECT_EQ(log, (Log{"b", "d", "a", "after a", "c", "end", "sequence"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, OneLongFrameStillFiresASequencesCallbacksInOrder) {
    Log log;
    float value = 0.0f;
    engine::Sequence sequence = tweens.CreateSequence();
    // After Prepend shifts the rest by 0.5, the tween runs 0.5 to 1, "early" sits at 0.75 and
    // "late" at 1.25. The second step crosses all of them at once. The expected log follows the
    // start times 0.5, 0.75 and 1.25, so "tween" comes before "early" although that tween ends
    // later.
    sequence.InsertCallback(0.75f, [&log] { log.push_back("late"); })
        .InsertCallback(0.25f, [&log] { log.push_back("early"); })
        .Insert(0.0f, Linear(&value, 1.0f, 0.5f).OnComplete([&log] { log.push_back("tween"); }))
        .Prepend(Linear(&value, -1.0f, 0.5f));  // everything else moves half a second later
    runtime.Step(0.5f);
    EXPECT_EQ(value, -1.0f);
    EXPECT_TRUE(log.empty());
    runtime.Step(2.0f);
    EXPECT_EQ(log, (Log{"tween", "early", "late"}));
}

TEST_F(TweenTest, SequenceLoopsAsOneTween) {
    float value = 0.0f;
    int callbacks = 0;
    engine::Sequence sequence = tweens.CreateSequence();
    engine::Tween child = Linear(&value, 1.0f, 1.0f);
    // The callback sits at the very end of the one-second timeline and fires once per pass, which
    // makes two calls over two loops.
    sequence.Append(child).AppendCallback([&callbacks] { ++callbacks; });
    sequence.SetLoops(2, LoopType::Restart);
    child.Kill();  // a tween inside a sequence plays only as part of it
    // Had the Kill above taken effect, value would not move. At 1.25 seconds the sequence is a
    // quarter into its second pass.
    Seconds(1.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(callbacks, 1);
    Seconds(0.75f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(callbacks, 2);
    EXPECT_FALSE(child.IsActive());

    engine::Sequence yoyo = tweens.CreateSequence();
    // Starts from the 1 left by the first sequence. The way out reaches 2 at one second, so 1.5 is
    // passed on the way back and the sequence finishes at 1.
    yoyo.Append(Linear(&value, 2.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(value, 1.5f);
    Seconds(0.5f);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, KillLeavesTheValueAndCompleteJumpsToTheEnd) {
    struct Case {
        const char* action;
        float expected;
        int completions;
    };
    // A plain kill stops at the value already reached and skips OnComplete. Kill(true) and
    // Complete both jump to the end and call it once.
    const Case cases[] = {{"kill", 0.5f, 0}, {"kill completing", 1.0f, 1}, {"complete", 1.0f, 1}};
    for (const Case& c : cases) {
        float value = 0.0f;
        int completions = 0;
        engine::Tween tween =
            Linear(&value, 1.0f, 1.0f).OnComplete([&completions] { ++completions; });
        Seconds(0.5f);
        if (std::string(c.action) == "kill") {
            tween.Kill();
        } else if (std::string(c.action) == "kill completing") {
            tween.Kill(true);
        } else {
            tween.Complete();
        }
        // A full second more shows that the ended tween writes nothing further and does not
        // complete twice.
        Seconds(1.0f);
        EXPECT_FLOAT_EQ(value, c.expected) << c.action;
        EXPECT_EQ(completions, c.completions) << c.action;
        EXPECT_FALSE(tween.IsActive()) << c.action;
    }
}

TEST_F(TweenTest, CompletingASequenceRunsItsRemainingItems) {
    float a = 0.0f;
    float b = 0.0f;
    Log log;
    engine::Sequence sequence = tweens.CreateSequence();
    sequence.Append(Linear(&a, 1.0f, 1.0f))
        .AppendCallback([&log] { log.push_back("between"); })
        .Append(Linear(&b, 1.0f, 1.0f));
    sequence.OnComplete([&log] { log.push_back("done"); });
    Seconds(0.5f);
    // Everything happens inside the call, with no step after it: a jumps to its end, the callback
    // fires, b plays through although it had not started, and only then does the sequence's own
    // OnComplete run.
    sequence.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(log, (Log{"between", "done"}));
}

TEST_F(TweenTest, CallbacksMayKillOrRestartTheirOwnTween) {
    float value = 0.0f;
    int updates = 0;
    // Declared before it is assigned because the callback captures the handle by reference and
    // uses it once the tween is running.
    engine::Tween selfKilling;
    selfKilling = Linear(&value, 1.0f, 1.0f).OnUpdate([&] {
        if (++updates == 2) {
            selfKilling.Kill();
        }
    });

    float b = 0.0f;
    int passes = 0;
    int completions = 0;
    engine::Sequence restarting = tweens.CreateSequence();
    // The callback sits at 0.5, the end of the timeline. Restarting from it must win over
    // completion: b goes back to 0, OnComplete stays silent, and the second pass then completes
    // normally. That gives two passes but one completion.
    restarting.Append(Linear(&b, 1.0f, 0.5f)).AppendCallback([&] {
        if (++passes == 1) {
            restarting.Restart();  // on the frame that would have completed it
        }
    });
    restarting.OnComplete([&completions] { ++completions; });

    Log log;
    engine::Sequence killing = tweens.CreateSequence();
    // Both callbacks are at time zero, so they fall due in the same frame. The kill made by the
    // first must stop the second from running.
    killing.AppendCallback([&] { killing.Kill(); }).AppendCallback([&log] { log.push_back("x"); });

    Seconds(0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FALSE(selfKilling.IsActive());
    EXPECT_EQ(b, 0.0f);  // rewound
    EXPECT_TRUE(restarting.IsPlaying());
    Seconds(0.5f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(killing.IsActive());
}

TEST_F(TweenTest, KillAllByTargetTakesSequencesHoldingATweenOnIt) {
    engine::Transform& mine = runtime.CreateObject("mine").GetTransform();
    engine::Transform& other = runtime.CreateObject("other").GetTransform();
    engine::Tween move = tweens.Move(mine, {4.0f, 0.0f}, 1.0f);
    engine::Tween scale = tweens.Scale(mine, {2.0f, 2.0f, 2.0f}, 1.0f);
    engine::Tween untouched = tweens.Move(other, {4.0f, 0.0f}, 1.0f);
    engine::Sequence sequence = tweens.CreateSequence();
    // Only one item of the sequence is on mine, after an interval. At 0.25 seconds that punch has
    // not begun, yet the sequence still has to be found by its target.
    sequence.AppendInterval(0.5f).Append(tweens.PunchScale(mine, {1.0f, 1.0f, 0.0f}, 0.5f));
    Seconds(0.25f);

    // Counts the move, the scale and the sequence, which counts as one whatever it holds.
    EXPECT_EQ(tweens.CompleteAll(&mine), 3);
    EXPECT_EQ(mine.Position(), Vector3(4.0f, 0.0f));
    EXPECT_EQ(mine.LocalScale(), Vector3(2.0f, 2.0f, 2.0f));  // the punch ends where it started
    // Completed tweens are no longer there to be found, so nothing is left to kill.
    EXPECT_EQ(tweens.KillAll(&mine), 0);
    EXPECT_FALSE(move.IsActive() || scale.IsActive() || sequence.IsActive());
    EXPECT_TRUE(untouched.IsPlaying());

    engine::Tween again = tweens.MoveLocal(mine, {0.0f, 0.0f}, 1.0f);
    Seconds(0.5f);
    EXPECT_EQ(tweens.KillAll(&mine), 1);
    EXPECT_FALSE(again.IsActive());
    // KillAll leaves the object partway between 4 and 0. Only bounds are checked, because the
    // default ease is in use.
    EXPECT_LT(mine.Position().x, 4.0f);
    EXPECT_GT(mine.Position().x, 0.0f);
}

TEST_F(TweenTest, StaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
    float first = 0.0f;
    float second = 0.0f;
    engine::Tween old = Linear(&first, 1.0f, 0.25f);
    Seconds(0.5f);  // completes, and the slot is recycled at the end of the update
    engine::Tween reused = Linear(&second, 1.0f, 1.0f);
    EXPECT_FALSE(old.IsActive());
    // Each call goes through a handle whose tween has ended while its slot may serve another. If
    // one got through, second would be stopped, jump to its end or wait out a delay, and would not
    // be at 0.5 below.
    old.Kill();
    old.Pause();
    old.Complete();
    old.SetLoops(-1).SetDelay(5.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(second, 0.5f);
    EXPECT_TRUE(reused.IsPlaying());
    // A handle that was never given a tween accepts calls as well and reports itself inactive.
    engine::Tween empty;
    empty.Kill();
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, KeptTweenPausesCompletesAndRestarts) {
    float speed = 0.0f;
    int completions = 0;
    // Without auto-kill a completed tween stays active and its handle remains usable, until Kill
    // ends it.
    engine::Tween ramp =
        Linear(&speed, 4.0f, 1.0f).SetAutoKill(false).OnComplete([&completions] { ++completions; });
    ramp.Pause();
    Seconds(1.0f);
    EXPECT_EQ(speed, 0.0f);
    EXPECT_FALSE(ramp.IsPlaying());

    ramp.Play();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(speed, 2.0f);
    Seconds(0.5f);
    EXPECT_EQ(speed, 4.0f);
    EXPECT_TRUE(ramp.IsActive());
    EXPECT_TRUE(ramp.IsComplete());
    ramp.Play();  // a completed tween needs a restart
    Seconds(0.5f);
    EXPECT_EQ(speed, 4.0f);

    // Rewinds at once, before any step, which is why speed is checked straight away.
    ramp.Restart();
    EXPECT_EQ(speed, 0.0f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(speed, 1.0f);
    ramp.Complete();
    EXPECT_EQ(speed, 4.0f);
    // One completion for each run, the first reached by stepping and the second through Complete.
    // The Play on the finished tween added none.
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(ramp.IsActive());
    ramp.Kill();
    EXPECT_FALSE(ramp.IsActive());
}

// Tweens advance in creation order, and one played again takes its old place in that order. Woken
// from a callback during the frame's advance, one later in the order still moves that frame and
// one earlier waits for the next.
TEST_F(TweenTest, PausedTweensResumeAtTheirPlaceInCreationOrder) {
    // Ten seconds is far longer than the test runs, so no tween completes, and the log shows
    // purely which ones advanced and in what order.
    float values[3] = {};
    std::string log;
    engine::Tween first = Linear(&values[0], 1.0f, 10.0f).OnUpdate([&log] { log += "1"; });
    engine::Tween second = Linear(&values[1], 1.0f, 10.0f).OnUpdate([&log] { log += "2"; });
    engine::Tween third = Linear(&values[2], 1.0f, 10.0f).OnUpdate([&log] { log += "3"; });
    second.Pause();
    runtime.Step(kQuarter);
    EXPECT_EQ(log, "13");
    second.Play();
    log.clear();
    runtime.Step(kQuarter);
    EXPECT_EQ(log, "123");

    first.Pause();
    third.Pause();
    runtime.Step(kQuarter);
    bool woken = false;
    // Replaces the earlier callback instead of adding to it, so the new one has to log "2" itself.
    // The flag limits the waking to one frame.
    second.OnUpdate([&] {
        log += "2";
        if (!woken) {
            woken = true;
            first.Play();
            third.Play();
        }
    });
    log.clear();
    runtime.Step(kQuarter);
    // The update is already at second when the others wake. The third is still ahead and moves in
    // this frame, while the first has been passed and waits for the next one.
    EXPECT_EQ(log, "23");
    log.clear();
    runtime.Step(kQuarter);
    EXPECT_EQ(log, "123");
}

TEST_F(TweenTest, PunchesSwingAndReturnToTheStart) {
    engine::Transform& t = runtime.CreateObject("tower").GetTransform();
    t.SetLocalPosition({1.0f, 2.0f});
    t.SetLocalRotation(engine::Quaternion::FromZDegrees(10.0f));
    // Six swings a second for half a second: three swings, out, back at 0.1 of the way, home.
    tweens.PunchScale(t, {0.5f, 0.5f, 0.0f}, 0.5f, 6, 0.1f).SetEase(Ease::Linear);
    // The three punches act on separate parts of the transform, so they can run together without
    // overwriting each other. Scale lasts half a second, the other two a full one.
    tweens.PunchPosition(t, {0.0f, 1.0f}, 1.0f);
    tweens.PunchRotation(t, 30.0f, 1.0f, 4, 0.5f);

    // The first swing reaches the full punch at 2/12 of the length.
    runtime.Step(0.5f * 2.0f / 12.0f);
    EXPECT_NEAR(t.LocalScale().x, 1.5f, 1e-4f);
    // The punch has no z part, so z must not move even by rounding.
    EXPECT_EQ(t.LocalScale().z, 1.0f);
    // The second comes back to 0.1 of two thirds of it on the other side, at 6/12.
    runtime.Step(0.5f * 4.0f / 12.0f);
    // Now 6/12 of the way through, on the opposite side of the resting scale: 1 - 0.5 * 0.1 * 2 /
    // 3 is about 0.967.
    EXPECT_NEAR(t.LocalScale().x, 1.0f - 0.5f * 0.1f * 2.0f / 3.0f, 1e-4f);
    EXPECT_NE(t.LocalPosition(), Vector3(1.0f, 2.0f));

    // The two steps above add up to a quarter second, so this takes even the one-second punches
    // past their end. Scale and position must return exactly, while the angle is allowed a
    // rounding error.
    Seconds(1.0f);
    EXPECT_EQ(t.LocalScale(), Vector3::One());
    EXPECT_EQ(t.LocalPosition(), Vector3(1.0f, 2.0f));
    EXPECT_NEAR(t.LocalRotation().ZDegrees(), 10.0f, 1e-4f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

namespace {

// A component whose field a tween eases: the kind of tween an owner used to have to kill itself.
struct Glow : engine::Component {
    float alpha = 0.0f;
};

}  // namespace

TEST_F(TweenTest, TweensOnAnyPartOfAnObjectDieWithIt) {
    engine::SceneObject& doomed = runtime.CreateObject("doomed");
    Glow& glow = doomed.AddComponent<Glow>();
    Glow& survivor = runtime.CreateObject("survivor").AddComponent<Glow>();
    int doomedWrites = 0;
    int completions = 0;
    // The getter and setter hold a bare pointer that tells the manager nothing about its owner.
    // SetTarget is what links the tween to the component, and through it to the object. A null
    // writes means the writes are not counted.
    auto fade = [&](Glow& target, int* writes) {
        Glow* g = &target;
        return tweens
            .To<float>([g] { return g->alpha; },
                       [g, writes](float a) {
                           g->alpha = a;
                           if (writes != nullptr) {
                               ++*writes;
                           }
                       },
                       1.0f, 1.0f)
            .SetTarget(g)
            .OnComplete([&completions] { ++completions; });
    };
    engine::Tween field = fade(glow, &doomedWrites);
    engine::Tween move = tweens.Move(doomed.GetTransform(), {1.0f, 0.0f}, 1.0f);
    // A sequence dies with any object one of its tweens is on.
    engine::Sequence sequence = tweens.CreateSequence();
    // The interval puts this fade at 0.25 to 1.25 seconds, so it is under way when the object is
    // destroyed. Its closing callback would raise completions if the sequence reached its end.
    sequence.AppendInterval(0.25f).Append(fade(glow, &doomedWrites)).AppendCallback([&] {
        ++completions;
    });
    engine::Tween other = fade(survivor, nullptr);
    Seconds(0.5f);
    // An assertion and not an expectation: if the fade had not begun, the checks after the
    // destruction would prove nothing.
    ASSERT_GT(glow.alpha, 0.0f);

    doomed.Destroy();
    runtime.Step(kQuarter);  // the object goes at the end of this frame
    // Taken after the step because writes are still allowed during the object's last frame. From
    // here on glow refers to a destroyed component, so the counter is used in its place.
    const int writesWhileAlive = doomedWrites;
    Seconds(1.0f);

    EXPECT_EQ(doomedWrites, writesWhileAlive);
    EXPECT_FALSE(field.IsActive() || move.IsActive() || sequence.IsActive());
    // By now 1.75 seconds have passed, longer than any of these tweens needed. Had they lived, the
    // field fade, the fade in the sequence and its callback would have brought the count to 4.
    EXPECT_EQ(completions, 1);  // the survivor's only
    EXPECT_FLOAT_EQ(survivor.alpha, 1.0f);
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}
