// What the skeletal runtime keeps between frames must never change a pose: the key each timeline
// was last applied at, the slots that left the setup pose, the attachment names resolved per
// skin, the bones' world transforms and the parts' transforms. Each is compared, bit for bit,
// with the same pose computed from nothing.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SkeletonFigure.h"
#include "engine/content/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"

namespace {

using engine::Vector2;
using engine::skeleton::Affine2D;
using engine::skeleton::AnimationState;
using engine::skeleton::Skeleton;
using engine::skeleton::SkeletonAnimation;
using engine::skeleton::SkeletonData;
using engine::skeleton::TrackEntry;
using engine::skeleton::test::MakeSprite;

// A chain of three bones and eyes that switch between four names: "swing" keys every kind, with
// a stepped key, and "blink" keys the eyes again and tints the body on a track above. The red skin
// has its own closed eyes, so a change of skin must reach a keyed name too.
constexpr const char* kChain = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "position": [1, 0]},
    {"name": "hand", "parent": "arm", "position": [1, 0], "rotation": 10}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hand", "bone": "hand", "attachment": "hand"},
    {"name": "eyes", "bone": "arm", "attachment": "open"}
  ],
  "skins": [
    {"name": "default", "attachments": [
      {"slot": "body", "name": "body", "sprite": "body"},
      {"slot": "hand", "name": "hand", "sprite": "hand", "rotation": 30},
      {"slot": "eyes", "name": "open", "sprite": "open", "position": [0, 0.5]},
      {"slot": "eyes", "name": "closed", "sprite": "closed", "position": [0.2, 0.5]},
      {"slot": "eyes", "name": "wide", "sprite": "wide", "scale": [1.5, 1]}
    ]},
    {"name": "red", "attachments": [
      {"slot": "eyes", "name": "closed", "sprite": "closed_red", "rotation": 90}
    ]}
  ],
  "animations": [
    {"name": "swing", "duration": 1,
     "bones": [
       {"bone": "arm", "rotate": [
         {"time": 0, "value": 0}, {"time": 0.25, "value": 40},
         {"time": 0.5, "value": -20, "curve": "stepped"}, {"time": 0.75, "value": 10},
         {"time": 1, "value": 0}]},
       {"bone": "hand", "translate": [
         {"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [0, 1]}, {"time": 1, "value": [0, 0]}],
        "scale": [{"time": 0.2, "value": [1, 1]}, {"time": 0.7, "value": [2, 0.5]}]}
     ],
     "slots": [{"slot": "eyes",
       "attachment": [{"time": 0, "name": "closed"}, {"time": 0.3, "name": ""},
                      {"time": 0.6, "name": "wide"}, {"time": 0.9, "name": "open"}],
       "color": [{"time": 0, "value": "#FFFFFF"}, {"time": 1, "value": "#FF000000"}]}]},
    {"name": "blink", "duration": 0.5, "slots": [
       {"slot": "eyes", "attachment": [{"time": 0, "name": "wide"}, {"time": 0.25, "name": "closed"}]},
       {"slot": "body", "color": [{"time": 0, "value": "#FF0000"}, {"time": 0.5, "value": "#00FF0080"}]}]}
  ]
})";

std::shared_ptr<const SkeletonData> LoadChain() {
    engine::SpriteCatalog sprites;
    for (const char* name : {"body", "hand", "open", "closed", "closed_red", "wide"}) {
        sprites.Add(MakeSprite(name, {108, 54}, {0.0f, 0.5f}));
    }
    engine::ContentReader reader = engine::ContentReader::FromText(kChain, "chain.json");
    SkeletonData data = SkeletonData::Read(reader.Root(), "chain", sprites);
    EXPECT_TRUE(reader.Ok()) << reader.Error();
    return std::make_shared<const SkeletonData>(std::move(data));
}

bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// Every local value, world value, attachment and tint, bit for bit.
void ExpectSamePose(const Skeleton& actual, const Skeleton& expected, const std::string& where) {
    for (size_t i = 0; i < expected.Bones().size(); ++i) {
        const auto& a = actual.Bones()[i];
        const auto& e = expected.Bones()[i];
        const float got[] = {a.position.x, a.position.y, a.rotation, a.scale.x,
                             a.scale.y,    a.world.a,    a.world.b,  a.world.c,
                             a.world.d,    a.world.x,    a.world.y};
        const float want[] = {e.position.x, e.position.y, e.rotation, e.scale.x,
                              e.scale.y,    e.world.a,    e.world.b,  e.world.c,
                              e.world.d,    e.world.x,    e.world.y};
        for (size_t k = 0; k < std::size(got); ++k) {
            EXPECT_TRUE(SameBits(got[k], want[k])) << where << ": bone " << i << " value " << k
                                                   << " is " << got[k] << ", not " << want[k];
        }
    }
    for (size_t i = 0; i < expected.Slots().size(); ++i) {
        EXPECT_EQ(actual.Slots()[i].attachment, expected.Slots()[i].attachment)
            << where << ": slot " << i;
        EXPECT_EQ(actual.Slots()[i].color, expected.Slots()[i].color) << where << ": slot " << i;
    }
}

class SkeletonIncrementalTest : public ::testing::Test {
protected:
    engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
    std::shared_ptr<const SkeletonData> data = LoadChain();
};

// The search starts from the key found last frame; after a jump back, a loop, a leap over
// several keys or a stop at a key's own time it must still land on the key a fresh state finds.
TEST_F(SkeletonIncrementalTest, KeySearchFromTheLastKeyFindsWhatAFreshStateFinds) {
    struct Case {
        const char* name;
        bool loop;
        std::vector<float> times;
    };
    std::vector<float> smallSteps;
    for (int i = 0; i <= 45; ++i) {
        smallSteps.push_back(0.05f * static_cast<float>(i));
    }
    const Case cases[] = {
        {"small steps through two loops", true, smallSteps},
        {"leaps over several keys", true, {0.1f, 0.8f, 0.95f, 1.7f}},
        {"jumps back", true, {0.9f, 0.2f, 0.6f, 0.0f, 0.55f, 0.1f}},
        {"key times exactly", true, {0.25f, 0.5f, 0.75f, 1.0f, 0.5f, 0.25f}},
        {"a single play past its end and back", false, {0.4f, 1.5f, 3.0f, 0.1f, 0.95f}},
    };
    for (const Case& c : cases) {
        Skeleton skeleton(data);
        AnimationState state(data);
        TrackEntry* entry = state.SetAnimation(0, "swing", c.loop);
        entry->SetTimeScale(0.0f);
        for (float time : c.times) {
            entry->SetTrackTime(time);
            state.Update(0.0f);
            state.Apply(skeleton);
            skeleton.UpdateWorldTransform();

            Skeleton fresh(data);
            AnimationState freshState(data);
            TrackEntry* freshEntry = freshState.SetAnimation(0, "swing", c.loop);
            freshEntry->SetTrackTime(time);
            freshState.Apply(fresh);
            fresh.UpdateWorldTransform();
            ExpectSamePose(skeleton, fresh, std::string(c.name) + " at " + std::to_string(time));
        }
    }
}

// Two tracks switching the eyes between four names, a mix, skins and mirroring: the skeleton
// that keeps its caches from frame to frame shows what a new skeleton posed by the same state
// shows.
TEST_F(SkeletonIncrementalTest, KeptSkeletonShowsWhatANewSkeletonShowsFrameAfterFrame) {
    struct Frame {
        float delta;
        const char* skin;
        std::optional<Vector2> scale;
        const char* upperAnimation;
    };
    const Frame frames[] = {
        {0.1f, nullptr, {}, nullptr},
        {0.25f, nullptr, {}, "blink"},
        {0.1f, "red", {}, nullptr},
        {0.2f, nullptr, Vector2{-1.0f, 1.0f}, nullptr},
        {0.3f, nullptr, {}, "<empty>"},
        {0.1f, "default", {}, nullptr},
        {0.05f, nullptr, Vector2{-1.0f, 2.0f}, "blink"},
        {0.4f, "red", Vector2{1.0f, 1.0f}, nullptr},
        {0.0f, nullptr, {}, nullptr},
    };
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetDefaultMix(0.2f);
    state.SetAnimation(0, "swing", true);
    const char* skin = nullptr;
    for (size_t i = 0; i < std::size(frames); ++i) {
        const Frame& frame = frames[i];
        if (frame.upperAnimation != nullptr) {
            if (std::string(frame.upperAnimation) == "<empty>") {
                state.SetEmptyAnimation(1, 0.2f);
            } else {
                state.SetAnimation(1, frame.upperAnimation, true);
            }
        }
        if (frame.skin != nullptr) {
            skin = frame.skin;
            ASSERT_TRUE(skeleton.SetSkin(skin));
        }
        if (frame.scale) {
            skeleton.SetScale(*frame.scale);
        }
        state.Update(frame.delta);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();

        Skeleton fresh(data);
        if (skin != nullptr) {
            fresh.SetSkin(skin);
        }
        fresh.SetScale(skeleton.GetScale());
        state.Apply(fresh);
        fresh.UpdateWorldTransform();
        ExpectSamePose(skeleton, fresh, "frame " + std::to_string(i));
    }
}

// A bone keeps its world while its local pose, its parent and the skeleton's scale stay; any
// change, down to the sign of a zero rotation, derives it again like a new skeleton does.
TEST_F(SkeletonIncrementalTest, BoneWorldsFollowEveryLocalChange) {
    struct Edit {
        const char* name;
        int bone;
        std::optional<Vector2> position;
        std::optional<float> rotation;
        std::optional<Vector2> scale;
        std::optional<Vector2> skeletonScale;
    };
    const Edit edits[] = {
        {"nothing", 0, {}, {}, {}, {}},
        {"the arm turns", 1, {}, 30.0f, {}, {}},
        {"the root moves", 0, Vector2{0.5f, -1.0f}, {}, {}, {}},
        {"the hand scales", 2, {}, {}, Vector2{2.0f, 0.5f}, {}},
        {"the root turns to -0", 0, {}, -0.0f, {}, {}},
        {"and back to 0", 0, {}, 0.0f, {}, {}},
        {"the skeleton mirrors", 0, {}, {}, {}, Vector2{-1.0f, 1.0f}},
        {"the arm only moves", 1, Vector2{2.0f, 0.0f}, {}, {}, {}},
        {"nothing again", 0, {}, {}, {}, {}},
    };
    Skeleton skeleton(data);
    skeleton.UpdateWorldTransform();
    for (const Edit& edit : edits) {
        auto& bone = skeleton.Bones()[static_cast<size_t>(edit.bone)];
        bone.position = edit.position.value_or(bone.position);
        bone.rotation = edit.rotation.value_or(bone.rotation);
        bone.scale = edit.scale.value_or(bone.scale);
        skeleton.SetScale(edit.skeletonScale.value_or(skeleton.GetScale()));
        skeleton.UpdateWorldTransform();

        Skeleton fresh(data);
        for (size_t i = 0; i < fresh.Bones().size(); ++i) {
            fresh.Bones()[i].position = skeleton.Bones()[i].position;
            fresh.Bones()[i].rotation = skeleton.Bones()[i].rotation;
            fresh.Bones()[i].scale = skeleton.Bones()[i].scale;
        }
        fresh.SetScale(skeleton.GetScale());
        fresh.UpdateWorldTransform();
        ExpectSamePose(skeleton, fresh, edit.name);
    }
}

// A part is written only when its bone moved or its attachment changed, and only placed again
// when its bone's axes stayed; what it shows must be its bone's world times its attachment's
// placement all the same, and the skeleton must hold the pose a new skeleton gets from the same
// tracks, also when its skin, its scale or its track time change while the tracks stand still.
TEST_F(SkeletonIncrementalTest, PartsShowTheirBoneTimesTheirAttachment) {
    engine::SceneObject& object = runtime.CreateObject("body");
    auto& body = object.AddComponent<SkeletonAnimation>(data);
    TrackEntry* swing = body.GetAnimationState().SetAnimation(0, "swing", true);
    struct Step {
        const char* name;
        float delta;
        float timeScale;
        const char* skin;
        // The picture of the eyes, where it matters.
        const char* eyes = nullptr;
        std::optional<float> seek = {};
        std::optional<Vector2> scale = {};
    };
    const Step steps[] = {
        {"first frame", 0.0f, 1.0f, nullptr},
        {"swinging", 0.1f, 1.0f, nullptr},
        {"stopped", 0.1f, 0.0f, nullptr},
        {"stopped, mirrored", 0.1f, 0.0f, nullptr, nullptr, {}, Vector2{-1.0f, 1.0f}},
        {"stopped, sought back", 0.1f, 0.0f, nullptr, nullptr, 0.05f},
        {"stopped, sought forth and unmirrored", 0.0f, 0.0f, nullptr, nullptr, 0.1f,
         Vector2{1.0f, 1.0f}},
        {"a skin while stopped: the red closed eyes on a bone at rest", 0.1f, 0.0f, "red",
         "closed_red"},
        {"the eyes show nothing", 0.25f, 1.0f, nullptr},
        {"the same eyes again, a loop later", 0.75f, 1.0f, nullptr, "closed_red"},
        {"the arm holds its stepped key, the hand scales", 0.62f, 1.0f, nullptr},
        {"only the hand's origin moves", 0.02f, 1.0f, nullptr},
        {"the arm turns again", 0.2f, 1.0f, nullptr},
    };
    const char* skin = nullptr;
    for (const Step& step : steps) {
        swing->SetTimeScale(step.timeScale);
        if (step.skin != nullptr) {
            ASSERT_TRUE(body.SetSkin(step.skin));
            skin = step.skin;
        }
        if (step.seek) {
            swing->SetTrackTime(*step.seek);
        }
        if (step.scale) {
            body.GetSkeleton().SetScale(*step.scale);
        }
        body.Update(step.delta);
        const Skeleton& skeleton = body.GetSkeleton();

        Skeleton fresh(data);
        if (skin != nullptr) {
            fresh.SetSkin(skin);
        }
        fresh.SetScale(skeleton.GetScale());
        body.GetAnimationState().Apply(fresh);
        fresh.UpdateWorldTransform();
        ExpectSamePose(skeleton, fresh, step.name);
        if (step.eyes != nullptr) {
            ASSERT_TRUE(body.Parts()[2]->sprite.has_value());
            EXPECT_EQ(body.Parts()[2]->sprite->name, step.eyes) << step.name;
        }
        for (size_t i = 0; i < skeleton.Slots().size(); ++i) {
            const engine::SpriteRenderer& part = *body.Parts()[i];
            const auto* attachment = skeleton.Slots()[i].attachment;
            ASSERT_EQ(part.enabled, attachment != nullptr) << step.name << ": slot " << i;
            if (attachment == nullptr) {
                continue;
            }
            const int bone = skeleton.Data().slots[i].bone;
            const Affine2D world =
                skeleton.Bones()[static_cast<size_t>(bone)].world * attachment->placement;
            const engine::Transform& transform = part.GetTransform();
            const engine::Quaternion rotation = world.Rotation();
            const engine::Quaternion shown = transform.LocalRotation();
            const float got[] = {
                transform.LocalPosition().x, transform.LocalPosition().y, shown.z, shown.w,
                transform.LocalScale().x,    transform.LocalScale().y};
            const float want[] = {world.x,    world.y,         rotation.z,
                                  rotation.w, world.Scale().x, world.Scale().y};
            for (size_t k = 0; k < std::size(got); ++k) {
                EXPECT_TRUE(SameBits(got[k], want[k]))
                    << step.name << ": slot " << i << " value " << k << " is " << got[k] << ", not "
                    << want[k];
            }
            ASSERT_TRUE(part.sprite.has_value());
            EXPECT_EQ(part.sprite->name, attachment->sprite.name) << step.name;
        }
    }
}

}  // namespace
