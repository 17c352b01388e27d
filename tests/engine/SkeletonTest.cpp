// The skeletal runtime without scene objects: reading skeleton files, posing bones from
// timelines, skins, and the tracks of an animation state with queues, mixes, time scales and
// handlers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SkeletonFigure.h"
#include "engine/content/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace {

using engine::skeleton::AnimationState;
using engine::skeleton::Skeleton;
using engine::skeleton::SkeletonData;
using engine::skeleton::Timeline;
using engine::skeleton::TrackEntry;
using engine::skeleton::test::FigureSprites;
using engine::skeleton::test::LoadFigure;

// The error line of a skeleton file with that text, or "" when it reads cleanly.
std::string ReadError(const std::string& text) {
    engine::ContentReader reader = engine::ContentReader::FromText(text, "bad.json");
    // A reader that already holds an error from the text itself skips the read, so that error is
    // what comes back. Read's own result is dropped, because it leaves its complaint in the
    // reader.
    if (reader.Ok()) {
        SkeletonData::Read(reader.Root(), "bad", FigureSprites());
    }
    return reader.Error();
}

// Compares two angles in degrees by the turn between them rather than by value, so 180 and -180,
// or 185 and -175, count as equal. Within 0.001 of a degree passes.
void ExpectAngle(float actual, float expected) {
    EXPECT_NEAR(Timeline::ShortestTurn(actual, expected), 0.0f, 1e-3f)
        << actual << " is not " << expected;
}

// Holds one skeleton and one animation state over the same figure data. The state only knows the
// data. It reaches the skeleton through Apply, so a test that changes tracks sees the pose change
// only after the next Frame.
class SkeletonStateTest : public ::testing::Test {
protected:
    // Indices into the figure's lists: the arm is its second bone and the eyes are its third slot.
    // Reordering kFigure means changing these too.
    static constexpr int kArm = 1;
    static constexpr int kEyes = 2;

    // Moves time on and poses the skeleton, as a frame does.
    void Frame(float delta) {
        // The order matters: Update settles the times and which entries play, Apply turns those
        // into local values, and only then can the world transforms be derived from them.
        state.Update(delta);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
    }
    // The local rotation in degrees, before any parent or skeleton scale. Mirroring therefore
    // doesn't show here, only in the bone's world.
    float ArmRotation() const { return skeleton.Bones()[kArm].rotation; }
    engine::Vector2 ArmPosition() const { return skeleton.Bones()[kArm].position; }

    // The state's refusals are read from this runtime's log, with echoing switched off.
    engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
    // Declared before the skeleton and the state because members are initialised in this order and
    // both are built from it.
    std::shared_ptr<const SkeletonData> data = LoadFigure();
    Skeleton skeleton{data};
    AnimationState state{data};
};

TEST(SkeletonDataTest, ReadsBonesSlotsSkinsAndAnimations) {
    auto data = LoadFigure();
    ASSERT_EQ(data->bones.size(), 2u);
    // Parents are stored as indices, and 0 is the root.
    EXPECT_EQ(data->bones[1].parent, 0);
    EXPECT_EQ(data->bones[1].position, (engine::Vector2{1, 0}));
    ASSERT_EQ(data->slots.size(), 3u);
    EXPECT_EQ(data->slots[2].name, "eyes");
    // The slot's tint is #FFFFFF80, and hex 80 is 128 of 255.
    EXPECT_FLOAT_EQ(data->slots[1].color.a, 128.0f / 255.0f);
    ASSERT_NE(data->DefaultSkin(), nullptr);
    EXPECT_EQ(data->FindSkin("red")->Find(0, "body")->sprite.name, "body_red");
    // A skin's own Find looks only in that skin. The fallback to the default skin belongs to
    // Skeleton::GetAttachment, so a missing hand is null here.
    EXPECT_EQ(data->FindSkin("red")->Find(1, "hand"), nullptr);
    // Durations: as given, or up to the last key.
    EXPECT_FLOAT_EQ(data->FindAnimation("step")->Duration(), 0.5f);
    // This animation gives no duration, so its last key at 1 sets it. The step above states 0.5
    // although its last key is at 0.4.
    EXPECT_FLOAT_EQ(data->FindAnimation("turn")->Duration(), 1.0f);
    EXPECT_EQ(data->FindAnimation("nope"), nullptr);
}

TEST(SkeletonDataTest, LoadsTheShippedSampleWithTheGameSprites) {
    // The sprites must be loaded first, since every attachment in a skeleton file is checked
    // against the catalog as it is read.
    engine::SpriteCatalog sprites;
    std::string error;
    ASSERT_TRUE(sprites.LoadFolder(std::string(TIERFALL_CONTENT_DIR) + "/sprites", &error))
        << error;
    auto result =
        SkeletonData::Load(std::string(TIERFALL_CONTENT_DIR) + "/skeletons/Sample.json", sprites);
    ASSERT_TRUE(result.Ok()) << result.Error();
    const SkeletonData& sample = *result.Value();
    EXPECT_EQ(sample.name, "Sample");
    for (const char* name : {"idle", "hit", "fall"}) {
        EXPECT_NE(sample.FindAnimation(name), nullptr) << name;
    }
    EXPECT_NE(sample.FindSkin("dark"), nullptr);
}

// Each bad file gives exactly its one line, naming the file, the field and the fault.
TEST(SkeletonDataTest, NamesTheFieldOfABadFileInOneLine) {
    // These three sections are valid, and a case swaps in a bad one for the section it tests. With
    // the rest sound, the reported line can only come from that section.
    const std::string bones = R"("bones": [{"name": "root"}])";
    const std::string slots =
        R"("slots": [{"name": "body", "bone": "root", "attachment": "body"}])";
    const std::string skins =
        R"("skins": [{"name": "default", "attachments": [{"slot": "body", "name": "body", "sprite": "body"}]}])";
    // Joins four ready-made sections into one JSON object. Each argument brings its own key, so
    // the caller decides what every section holds.
    auto file = [](const std::string& a, const std::string& b, const std::string& c,
                   const std::string& d) { return "{" + a + "," + b + "," + c + "," + d + "}"; };
    // Wraps the given fields in a single animation, which is why the expected paths of such faults
    // start at animations[0].
    auto animation = [](const std::string& body) {
        return R"("animations": [{"name": "a", )" + body + "}]";
    };
    struct Case {
        std::string text;
        std::string error;
    };
    const std::vector<Case> cases = {
        {R"({"slots": [], "skins": [], "animations": []})", "bad.json: missing field \"bones\""},
        {file(R"("bones": [])", R"("slots": [])", R"("skins": [])", R"("animations": [])"),
         "bad.json: bones must list at least one bone"},
        {file(R"("bones": [{"name": "root"}, {"name": "root"}])", R"("slots": [])",
              R"("skins": [])", R"("animations": [])"),
         "bad.json: bones[1].name \"root\" is used by another bone"},
        {file(R"("bones": [{"name": "arm", "parent": "root"}, {"name": "root"}])", R"("slots": [])",
              R"("skins": [])", R"("animations": [])"),
         "bad.json: bones[0].parent names no bone listed before it, got \"root\""},
        {file(bones, R"("slots": [{"name": "body", "bone": "leg"}])", R"("skins": [])",
              R"("animations": [])"),
         "bad.json: slots[0].bone names no bone, got \"leg\""},
        {file(
             bones, slots,
             R"("skins": [{"name": "default", "attachments": [{"slot": "body", "name": "body", "sprite": "nope"}]}])",
             R"("animations": [])"),
         "bad.json: skins[0].attachments[0].sprite names no sprite of the sprite library, got "
         "\"nope\""},
        {file(bones, R"("slots": [{"name": "body", "bone": "root", "attachment": "cape"}])", skins,
              R"("animations": [])"),
         "bad.json: slots[0].attachment names no attachment of slot \"body\" in any skin, got "
         "\"cape\""},
        {file(
             bones, slots, skins,
             animation(
                 R"("bones": [{"bone": "root", "rotate": [{"time": 1, "value": 0}, {"time": 0.5, "value": 1}]}])")),
         "bad.json: animations[0].bones[0].rotate[1].time must come after the key before it, "
         "got 0.5 after 1"},
        {file(
             bones, slots, skins,
             animation(
                 R"("duration": 0.5, "bones": [{"bone": "root", "rotate": [{"time": 1, "value": 0}]}])")),
         "bad.json: animations[0].duration must reach the last key at 1, got 0.5"},
        {file(
             bones, slots, skins,
             animation(
                 R"("bones": [{"bone": "root", "scale": [{"time": 0, "value": [1, 1], "curve": "bezier"}]}])")),
         "bad.json: animations[0].bones[0].scale[0].curve must be \"linear\" or \"stepped\", got "
         "\"bezier\""},
        {file(bones, slots, skins,
              animation(
                  R"("slots": [{"slot": "body", "attachment": [{"time": 0, "name": "cape"}]}])")),
         "bad.json: animations[0].slots[0].attachment[0].name names no attachment of slot "
         "\"body\" in any skin, got \"cape\""},
        {file(bones, slots, skins, animation(R"("bones": [{"bone": "root", "rotate": []}])")),
         "bad.json: animations[0].bones[0].rotate must hold at least one key"},
    };
    // The whole line is compared, so a second fault reported for the same text, or a changed
    // wording, fails the case.
    for (const Case& c : cases) {
        EXPECT_EQ(ReadError(c.text), c.error) << c.text;
    }
    // The control case: the shared sections read without a fault, so the errors above come from
    // what each case changed.
    EXPECT_EQ(ReadError(file(bones, slots, skins, R"("animations": [])")), "");
}

TEST(SkeletonDataTest, ReportsAFileThatCannotBeOpened) {
    auto result = SkeletonData::Load("/nonexistent/Box.json", FigureSprites());
    ASSERT_FALSE(result.Ok());
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // beginning of the line and leaves open what follows it.
    EXPECT_EQ(result.Error().rfind("/nonexistent/Box.json: cannot be opened", 0), 0u)
        << result.Error();
}

// The arm's rotation keys are 170 and -170 degrees: between them it passes through 180, the
// short way, and not back through 0.
TEST_F(SkeletonStateTest, PosesAtKeyTimesAndTurnsTheShortWayAcrossTheSeam) {
    TrackEntry* turn = state.SetAnimation(0, "turn", false);
    ASSERT_NE(turn, nullptr);
    // A time scale of 0 stops the entry's own clock, so each pose is taken at exactly the time set
    // below.
    turn->SetTimeScale(0.0f);
    const float times[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 2.0f};
    // From 170 to -170 the short turn is +20 degrees, so 0.25 gives 170 + 5 = 175 and 0.75 gives
    // 185, written as -175. Time 2 lies past the last key of a single play and holds -170.
    const float angles[] = {170.0f, 175.0f, 180.0f, -175.0f, -170.0f, -170.0f};
    for (size_t i = 0; i < std::size(times); ++i) {
        turn->SetTrackTime(times[i]);
        Frame(0.0f);
        ExpectAngle(ArmRotation(), angles[i]);
    }
}

TEST_F(SkeletonStateTest, SteppedKeysHoldAndTranslationsAddToTheSetupPose) {
    TrackEntry* step = state.SetAnimation(0, "step", false);
    step->SetTimeScale(0.0f);
    // The key at 0 is stepped, so 10 degrees still holds at 0.39 instead of having moved nearly
    // all the way to 30. The next value appears exactly at its key time, 0.4.
    for (auto [time, angle] : {std::pair{0.0f, 10.0f}, {0.39f, 10.0f}, {0.4f, 30.0f}}) {
        step->SetTrackTime(time);
        Frame(0.0f);
        ExpectAngle(ArmRotation(), angle);
    }
    // No mix is set, so the step is gone at once. Lift at 0.5 s adds (0, 1) to the arm's setup
    // position (1, 0). It has no rotation keys, so the angle returns to the setup pose's 0 instead
    // of keeping the step's 30.
    state.SetAnimation(0, "lift", false);
    Frame(0.5f);
    EXPECT_EQ(ArmPosition(), (engine::Vector2{1.0f, 1.0f}));
    ExpectAngle(ArmRotation(), 0.0f);
}

TEST_F(SkeletonStateTest, WorldTransformsFollowTheParentAndTheMirroredScale) {
    state.SetAnimation(0, "wave", false);
    Frame(1.0f);
    // A point two units along the arm in its own space. With the arm at (1, 0) turned by 90
    // degrees it lands at (1, 0) + (0, 2) = (1, 2).
    const engine::Vector2 handTip{2.0f, 0.0f};
    engine::Vector2 tip = skeleton.Bones()[kArm].world.TransformPoint(handTip);
    EXPECT_NEAR(tip.x, 1.0f, 1e-5f);
    EXPECT_NEAR(tip.y, 2.0f, 1e-5f);

    // The skeleton's scale enters when the world transforms are derived, so no new Apply is
    // needed. Mirroring changes the sign of x for the arm's position and for the tip alike.
    skeleton.SetScale({-1.0f, 1.0f});
    skeleton.UpdateWorldTransform();
    tip = skeleton.Bones()[kArm].world.TransformPoint(handTip);
    EXPECT_NEAR(tip.x, -1.0f, 1e-5f);
    EXPECT_NEAR(tip.y, 2.0f, 1e-5f);
}

TEST_F(SkeletonStateTest, LoopingEntryCompletesOncePerLoopAndASinglePlayOnce) {
    int loops = 0;
    TrackEntry* step = state.SetAnimation(0, "step", true);
    step->SetOnComplete([&loops](TrackEntry&) { ++loops; });
    for (int i = 0; i < 9; ++i) {
        Frame(0.125f);  // 1.125 s: two loops of 0.5 s
    }
    EXPECT_EQ(loops, 2);
    EXPECT_FLOAT_EQ(step->AnimationTime(), 0.125f);
    // The ends crossed are 1.5, 2.0 and 2.5, so an end that is reached exactly counts within the
    // same frame. These times are sums of eighths, which floats hold exactly, so landing on an end
    // doesn't depend on rounding.
    Frame(1.375f);  // to 2.5 s: one long frame crosses three loop ends
    EXPECT_EQ(loops, 5);

    int plays = 0;
    // Track 1 is applied over track 0, so the arm shows the wave's 90 degrees at the end although
    // the step still loops below and keys the same bone.
    TrackEntry* wave = state.SetAnimation(1, "wave", false);
    wave->SetOnComplete([&plays](TrackEntry&) { ++plays; });
    // Two seconds in all: the wave completes at 1 s, and the frames after it must not raise the
    // handler again.
    for (int i = 0; i < 4; ++i) {
        Frame(0.5f);
    }
    EXPECT_EQ(plays, 1);
    EXPECT_TRUE(wave->IsComplete());
    EXPECT_FLOAT_EQ(wave->AnimationTime(), 1.0f);  // holds its last pose
    ExpectAngle(ArmRotation(), 90.0f);
}

TEST_F(SkeletonStateTest, AddedAnimationStartsItsDelayAfterTheCurrentEnds) {
    int waveEnds = 0;
    TrackEntry* wave = state.SetAnimation(0, "wave", false);
    wave->SetOnEnd([&waveEnds](TrackEntry&) { ++waveEnds; });
    // The delay counts from the end of the wave, not from this call: 1 + 0.25 puts the start at
    // 1.25 on the wave's clock.
    TrackEntry* lift = state.AddAnimation(0, "lift", false, 0.25f);
    EXPECT_EQ(wave->Next(), lift);
    Frame(0.625f);
    Frame(0.5f);  // wave at 1.125: over, but the delay runs to 1.25
    EXPECT_EQ(state.GetCurrent(0), wave);
    EXPECT_EQ(waveEnds, 0);
    Frame(0.25f);  // 1.375: lift started 0.125 s ago
    EXPECT_EQ(state.GetCurrent(0), lift);
    // The frame overshoots the start by 1.375 - 1.25, and the new entry receives that remainder,
    // so no time is lost at the switch. Lift then stands at 2 * 0.125 = 0.25 upwards.
    EXPECT_FLOAT_EQ(lift->TrackTime(), 0.125f);
    EXPECT_EQ(waveEnds, 1);
    EXPECT_EQ(ArmPosition(), (engine::Vector2{1.0f, 0.25f}));

    // After a looping entry the queued one waits for the end of the loop in progress.
    TrackEntry* step = state.SetAnimation(0, "step", true);
    Frame(0.625f);
    // The step is at 0.625, inside its second loop, so with no delay the switch falls at 1.0. At
    // 0.875 it still plays, and at 1.125 the queued wave is already 0.125 s in.
    TrackEntry* queued = state.AddAnimation(0, "wave", false, 0.0f);
    Frame(0.25f);  // step at 0.875
    EXPECT_EQ(state.GetCurrent(0), step);
    Frame(0.25f);  // 1.125
    EXPECT_EQ(state.GetCurrent(0), queued);
    EXPECT_FLOAT_EQ(queued->TrackTime(), 0.125f);
}

TEST_F(SkeletonStateTest, AddedAnimationOnAnEmptyTrackWaitsItsDelay) {
    TrackEntry* wave = state.AddAnimation(0, "wave", false, 0.5f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(wave->TrackTime(), 0.0f);
    // The total is now 0.75 s. The first 0.5 s pays off the delay and 0.25 s is left for the wave,
    // a quarter of its 90 degrees.
    Frame(0.5f);
    EXPECT_FLOAT_EQ(wave->TrackTime(), 0.25f);
    ExpectAngle(ArmRotation(), 22.5f);
}

TEST_F(SkeletonStateTest, EmptyAnimationFadesTheTrackOutOverItsMixTime) {
    TrackEntry* wave = state.SetAnimation(0, "wave", false);
    bool waveEnded = false;
    wave->SetOnEnd([&waveEnded](TrackEntry&) { waveEnded = true; });
    Frame(1.0f);
    ExpectAngle(ArmRotation(), 90.0f);

    TrackEntry* empty = state.SetEmptyAnimation(0, 0.5f);
    EXPECT_TRUE(empty->IsEmptyAnimation());
    // The replaced entry isn't over yet: it lives on as the source of the mix, and its end handler
    // is raised only when the mix is done.
    EXPECT_EQ(empty->MixingFrom(), wave);
    // Half of the 0.5 s mix has passed, so half of the wave's held 90 degrees remains.
    Frame(0.25f);
    ExpectAngle(ArmRotation(), 45.0f);
    EXPECT_FALSE(waveEnded);
    Frame(0.25f);
    ExpectAngle(ArmRotation(), 0.0f);
    EXPECT_TRUE(waveEnded);
    // A finished fade leaves the empty entry as the track's current one instead of clearing the
    // track.
    EXPECT_EQ(state.GetCurrent(0), empty);
}

// On an upper track the fade reveals the track below, not the setup pose.
TEST_F(SkeletonStateTest, EmptyAnimationOnAnUpperTrackFadesBackToTheTrackBelow) {
    state.SetAnimation(0, "lift", false);
    state.SetAnimation(1, "wave", false);
    Frame(0.5f);
    ExpectAngle(ArmRotation(), 45.0f);
    state.SetEmptyAnimation(1, 0.5f);
    Frame(0.25f);
    // The wave plays on while it fades: half of its 67.5 degrees at 0.75 s.
    ExpectAngle(ArmRotation(), 33.75f);
    // Lift is on its own track and untouched by the fade: at 0.75 s it has risen 2 * 0.75 = 1.5.
    EXPECT_EQ(ArmPosition(), (engine::Vector2{1.0f, 1.5f}));
    Frame(0.25f);
    ExpectAngle(ArmRotation(), 0.0f);
    EXPECT_EQ(ArmPosition(), (engine::Vector2{1.0f, 2.0f}));
}

// A property both animations move blends straight from one to the other, with no dip toward
// the setup pose half way.
TEST_F(SkeletonStateTest, MixCrossFadesWhatBothAnimationsMove) {
    state.SetAnimation(0, "wave", false);
    Frame(1.0f);
    TrackEntry* step = state.SetAnimation(0, "step", true);
    // The mix length is set on the incoming entry, before the first Frame that would use it.
    // Without it the step would replace the wave at once.
    step->SetMixDuration(1.0f);
    Frame(0.5f);  // step back at its start (10 degrees), half way through the mix
    // Half way from 90 to 10 is 50. Fading the wave to 45 first and then blending the step over it
    // would give 27.5, which is the dip this guards against.
    ExpectAngle(ArmRotation(), 50.0f);
    Frame(0.5f);
    ExpectAngle(ArmRotation(), 10.0f);
    EXPECT_EQ(step->MixingFrom(), nullptr);

    // Between 170 and -170 the mix too goes the short way, through 180.
    TrackEntry* from = state.SetAnimation(0, "turn", false);
    // Both entries have stopped clocks, so the poses being mixed stay at 170 and -170 degrees. The
    // mix keeps its own time and still advances with the frame.
    from->SetTimeScale(0.0f);
    Frame(0.0f);
    TrackEntry* to = state.SetAnimation(0, "turn", false);
    to->SetTrackTime(1.0f);
    to->SetTimeScale(0.0f);
    to->SetMixDuration(1.0f);
    Frame(0.5f);
    ExpectAngle(ArmRotation(), 180.0f);
}

TEST_F(SkeletonStateTest, EntryAndGlobalTimeScalesMultiply) {
    struct Case {
        float entryScale;
        float stateScale;
        float expectedTrackTime;
        float expectedMixTime;
    };
    // The track time is the frame's delta times both scales, while the mix time takes only the
    // state's scale. For entry scale 2 and state scale 0.5, that is 0.5 * 0.5 * 2 = 0.5 against
    // 0.5 * 0.5 = 0.25. A stopped entry still mixes in, as the last case shows.
    for (const Case& c : {Case{1.0f, 1.0f, 0.5f, 0.5f}, Case{2.0f, 1.0f, 1.0f, 0.5f},
                          Case{1.0f, 0.5f, 0.25f, 0.25f}, Case{2.0f, 0.5f, 0.5f, 0.25f},
                          Case{0.0f, 1.0f, 0.0f, 0.5f}}) {
        // Starts each case from empty tracks, so nothing of the previous case's ten-second mix
        // carries over.
        state.ClearTracks();
        state.SetTimeScale(c.stateScale);
        // Gives the wave an entry to mix from. The mix of 10 s is far longer than the frame, so it
        // is still running when its time is read.
        state.SetAnimation(0, "lift", true);
        TrackEntry* wave = state.SetAnimation(0, "wave", true);
        wave->SetTimeScale(c.entryScale);
        wave->SetMixDuration(10.0f);
        Frame(0.5f);
        EXPECT_FLOAT_EQ(wave->TrackTime(), c.expectedTrackTime) << c.entryScale << c.stateScale;
        EXPECT_FLOAT_EQ(wave->MixTime(), c.expectedMixTime) << c.entryScale << c.stateScale;
    }
}

// The enemy's hit track and death: a completion handler sets the empty animation on its own
// track, and another clears every track; each entry ends exactly once.
TEST_F(SkeletonStateTest, HandlersMaySetAndClearTracksWhileTheStateRaisesThem) {
    std::vector<std::string> ends;
    auto recordEnd = [&ends](TrackEntry& entry) { ends.push_back(entry.GetAnimation().Name()); };
    TrackEntry* walk = state.SetAnimation(0, "step", true);
    walk->SetOnEnd(recordEnd);
    TrackEntry* hit = state.SetAnimation(1, "blink", false);
    hit->SetOnEnd(recordEnd);
    TrackEntry* stop = nullptr;
    // Replaces the entry whose completion is being raised, from inside its own handler. The hit
    // must survive this, because it becomes the source of the new entry's mix.
    hit->SetOnComplete([this, &stop, &recordEnd](TrackEntry&) {
        stop = state.SetEmptyAnimation(1, 0.25f);
        stop->SetOnEnd(recordEnd);
    });
    // Blink lasts 0.5 s, so it completes in this frame. The walk finishes a loop in it as well,
    // but has no completion handler until later.
    Frame(0.5f);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(state.GetCurrent(1), stop);
    EXPECT_EQ(stop->MixingFrom(), hit);
    EXPECT_TRUE(ends.empty());

    // The walk reaches its second loop end at 1.0 s, and its handler then removes every entry, its
    // own included, while the state is still raising events.
    walk->SetOnComplete([this](TrackEntry&) { state.ClearTracks(); });
    Frame(0.5f);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(1), nullptr);
    // The hit's mix ended in the update, before the walk's completion cleared the tracks.
    EXPECT_EQ(ends, (std::vector<std::string>{"blink", "step", "<empty>"}));
    // With the tracks empty, a further frame must not raise any of the three ends a second time.
    Frame(0.5f);
    EXPECT_EQ(ends.size(), 3u);
}

TEST_F(SkeletonStateTest, UnknownAnimationsAndTracksAreRefusedWithOneLine) {
    EXPECT_EQ(state.SetAnimation(0, "dance", true), nullptr);
    // The count of tracks is itself the first index out of range: tracks run from 0 to 15.
    EXPECT_EQ(state.AddAnimation(AnimationState::kMaxTracks, "wave", true, 0.0f), nullptr);
    EXPECT_EQ(state.SetEmptyAnimation(-1, 0.0f), nullptr);
    // Every refusal returns null and adds exactly one line, in the order of the calls.
    const auto& lines = runtime.GetLog().Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "skeleton \"figure\" has no animation \"dance\"");
    EXPECT_EQ(lines[1].text, "skeleton \"figure\": track 16 is outside 0..15");
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

TEST_F(SkeletonStateTest, SlotTimelinesSwitchAttachmentsAndTint) {
    state.SetAnimation(0, "blink", false);
    Frame(0.125f);
    // A reference into the skeleton's slots, so the checks after later frames read the current
    // state without fetching it again.
    const auto& eyes = skeleton.Slots()[kEyes];
    ASSERT_NE(eyes.attachment, nullptr);
    EXPECT_EQ(eyes.attachment->name, "closed");
    // The alpha runs from 1 to 0 over 0.5 s, so a quarter of the way leaves 0.75.
    EXPECT_FLOAT_EQ(eyes.color.a, 0.75f);
    Frame(0.25f);
    EXPECT_EQ(eyes.attachment, nullptr);
    // Clearing the tracks doesn't touch the skeleton. The zero-length frame applies the empty
    // state, and that is what returns the slot to its setup attachment and tint.
    state.ClearTracks();
    Frame(0.0f);
    ASSERT_NE(eyes.attachment, nullptr);
    EXPECT_EQ(eyes.attachment->name, "open");
    EXPECT_FLOAT_EQ(eyes.color.a, 1.0f);
}

TEST_F(SkeletonStateTest, SkinsReplaceTheirAttachmentsAndFallBackToTheDefaultSkin) {
    // Reads through the attachment pointer, so it may be used only for slots that show something.
    auto sprite = [this](int slot) { return skeleton.Slots()[slot].attachment->sprite.name; };
    // No skin is worn at first, and the default skin's attachments show all the same.
    EXPECT_EQ(skeleton.GetSkin(), nullptr);
    EXPECT_EQ(sprite(0), "body");

    ASSERT_TRUE(skeleton.SetSkin("red"));
    // The slots change with SetSkin itself, with no frame in between. Red lists only a body, so
    // the hand and the eyes still come from the default skin.
    EXPECT_EQ(sprite(0), "body_red");
    EXPECT_EQ(sprite(1), "hand");
    EXPECT_EQ(skeleton.GetAttachment(kEyes, "closed")->sprite.name, "eyes/closed");
    EXPECT_EQ(skeleton.GetAttachment(kEyes, "cape"), nullptr);

    // An unknown name is refused and leaves the worn skin in place.
    EXPECT_FALSE(skeleton.SetSkin("blue"));
    EXPECT_EQ(skeleton.GetSkin()->Name(), "red");
    // Animations keep the worn skin: the blink's closed eyes and the setup body come from it.
    state.SetAnimation(0, "blink", false);
    Frame(0.0f);
    EXPECT_EQ(sprite(0), "body_red");
    EXPECT_EQ(sprite(kEyes), "eyes/closed");
}

}  // namespace
