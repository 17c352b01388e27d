// The skeletal body of a scene object: a Skeleton posed by its own AnimationState, moved on by
// each frame's tick on scaled time (or unscaled when asked), and drawn through sprite renderers
// on child objects. Enemies and drop boxes carry one.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {
class SortingGroup;
class SpriteRenderer;
}  // namespace engine

namespace engine::skeleton {

// Drawing: one child object per slot (named after it) carries a SpriteRenderer, placed, turned
// and tinted from the pose and ordered by slot index inside the drawing group on this object
// (added when the object has none), so the whole body takes one place in the scene's draw order
// and the draw list needs nothing of its own for skeletons. The parts are made at the first
// update; frames then write the colours and only the transforms of parts whose bone moved or
// whose attachment changed, and copy a picture only when a slot's attachment changes.
class SkeletonAnimation : public Component {
public:
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data);

    Skeleton& GetSkeleton() { return skeleton_; }
    AnimationState& GetAnimationState() { return state_; }

    // Ticks follow unscaled time, so the body keeps moving while the game is paused.
    bool updateUnscaled = false;

    // Wears the skin and returns the skeleton to its setup pose, shown at once; false (and no
    // change) for an unknown skin.
    bool SetSkin(std::string_view skinName);
    // The tint over every part, shown when the frame is drawn, so that a tween's value is what
    // gets drawn.
    Color GetColor() const { return skeleton_.GetColor(); }
    void SetColor(Color color);

    // Moves the animations on by `delta` seconds, poses the skeleton and updates the parts at
    // once: a routine may drive it with another time stream, and Update(0) shows a change of
    // animation or scale before the next drawn frame.
    void Update(float delta);

    // One renderer per slot, in draw order; a slot without an attachment has its renderer
    // disabled.
    const std::vector<SpriteRenderer*>& Parts();
    SortingGroup& Group();

    // The tick moves the animations on (their times, queues and handlers, exactly as Update),
    // and leaves posing to the drawn frame: PrepareDraw poses what the ticks moved.
    void Tick() override;
    void PrepareDraw() override;
    // Whether the ticks moved the animations, or the tint changed, since the parts last showed
    // the pose.
    bool PosePending() const { return posePending_; }

private:
    void Pose();
    void BuildParts();
    void ShowPose();

    Skeleton skeleton_;
    AnimationState state_;
    SortingGroup* group_ = nullptr;
    bool posePending_ = false;
    // What each part was last given, so that a frame writes only what changed.
    struct PartState {
        // The slot's bone.
        size_t bone = 0;
        // The attachment whose picture the renderer holds (kept while the slot shows nothing).
        const Attachment* picture = nullptr;
        // The attachment placed and its bone's revisions then; nullptr while the slot shows
        // nothing, and then the renderer is disabled.
        const Attachment* placed = nullptr;
        uint32_t worldRevision = 0;
        uint32_t axesRevision = 0;
    };

    std::vector<SpriteRenderer*> parts_;
    std::vector<PartState> partStates_;
};

}  // namespace engine::skeleton
