#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"

namespace engine::skeleton {

namespace {

Color Tint(Color a, Color b, Color c) {
    return {a.r * b.r * c.r, a.g * b.g * c.g, a.b * b.b * c.b, a.a * b.a * c.a};
}

}  // namespace

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data)
    : skeleton_(data), state_(std::move(data)) {}

void SkeletonAnimation::BuildParts() {
    if (group_ != nullptr) {
        return;
    }
    SceneObject& object = Object();
    group_ = object.GetComponent<SortingGroup>();
    if (group_ == nullptr) {
        group_ = &object.AddComponent<SortingGroup>();
    }
    const auto& slots = skeleton_.Data().slots;
    // Each part holds a picture whose name has room for any picture of any skin, so that a part
    // taking another picture (a skin set on a pooled enemy, a key swapping an attachment) copies
    // the name into storage it has. The part stays off until a pose gives it a picture.
    size_t longestName = 0;
    for (const Skin& skin : skeleton_.Data().skins) {
        longestName = std::max(longestName, skin.LongestPictureName());
    }
    parts_.reserve(slots.size());
    partStates_.assign(slots.size(), {});
    for (size_t i = 0; i < slots.size(); ++i) {
        SceneObject& part = object.GetRuntime().CreateObject(slots[i].name, &object);
        auto& renderer = part.AddComponent<SpriteRenderer>();
        renderer.sortingOrder = static_cast<int>(i);
        renderer.enabled = false;
        renderer.sprite.emplace();
        renderer.sprite->name.reserve(longestName);
        parts_.push_back(&renderer);
        partStates_[i].bone = static_cast<size_t>(slots[i].bone);
    }
    skeleton_.UpdateWorldTransform();
    ShowPose();
}

const std::vector<SpriteRenderer*>& SkeletonAnimation::Parts() {
    BuildParts();
    return parts_;
}

SortingGroup& SkeletonAnimation::Group() {
    BuildParts();
    return *group_;
}

bool SkeletonAnimation::SetSkin(std::string_view skinName) {
    if (!skeleton_.SetSkin(skinName)) {
        return false;
    }
    skeleton_.SetToSetupPose();
    skeleton_.UpdateWorldTransform();
    BuildParts();
    ShowPose();
    return true;
}

void SkeletonAnimation::SetColor(Color color) {
    skeleton_.SetColor(color);
    // The parts take the tint when the frame is drawn: a fade tweened every frame costs
    // nothing headless.
    if (group_ != nullptr) {
        posePending_ = true;
    }
}

void SkeletonAnimation::Update(float delta) {
    BuildParts();
    state_.Update(delta);
    Pose();
}

void SkeletonAnimation::Pose() {
    state_.Apply(skeleton_);
    skeleton_.UpdateWorldTransform();
    ShowPose();
    posePending_ = false;
}

void SkeletonAnimation::Tick() {
    const Time& time = Object().GetRuntime().GetTime();
    BuildParts();
    state_.Update(updateUnscaled ? time.UnscaledDeltaTime() : time.DeltaTime());
    posePending_ = true;
}

void SkeletonAnimation::PrepareDraw() {
    if (posePending_) {
        Pose();
    }
}

void SkeletonAnimation::ShowPose() {
    const auto& slots = skeleton_.Slots();
    const auto& bones = skeleton_.Bones();
    const Color tint = skeleton_.GetColor();
    for (size_t i = 0; i < parts_.size(); ++i) {
        PartState& state = partStates_[i];
        const Attachment* attachment = slots[i].attachment;
        if (attachment == nullptr && state.placed == nullptr) {
            continue;
        }
        SpriteRenderer& renderer = *parts_[i];
        renderer.enabled = attachment != nullptr;
        if (attachment == nullptr) {
            state.placed = nullptr;
            continue;
        }
        renderer.color = Tint(tint, slots[i].color, attachment->color);
        const Bone& bone = bones[state.bone];
        const bool same = state.placed == attachment;
        if (same && state.worldRevision == bone.worldRevision) {
            continue;
        }
        state.worldRevision = bone.worldRevision;
        Transform& transform = renderer.GetTransform();
        if (same && state.axesRevision == bone.axesRevision) {
            // The bone only moved: the part keeps its turn and scale, and its position is the
            // translation of the product below.
            const Vector2 position = bone.world.TransformPoint(attachment->placement.Position());
            transform.SetLocalPosition({position.x, position.y, 0.0f});
            continue;
        }
        if (state.picture != attachment) {
            // Assigning over the picture held reuses its name's storage once it is long enough.
            renderer.sprite = attachment->sprite;
            state.picture = attachment;
        }
        state.placed = attachment;
        state.axesRevision = bone.axesRevision;
        const Affine2D world = bone.world * attachment->placement;
        const Vector2 scale = world.Scale();
        transform.SetLocalPosition({world.x, world.y, 0.0f});
        transform.SetLocalRotation(world.Rotation());
        transform.SetLocalScale({scale.x, scale.y, 1.0f});
    }
}

}  // namespace engine::skeleton
