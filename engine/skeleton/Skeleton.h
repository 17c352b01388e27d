// One posed skeleton: the live bones and slots of a SkeletonData, the skin it wears, a tint over
// every part and a scale (a negative x scale mirrors it, which is how a body faces left). An
// AnimationState poses it; SkeletonAnimation owns one and draws it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/skeleton/Affine2D.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/Slot.h"

namespace engine::skeleton {

class Skeleton {
public:
    // Starts in the setup pose, wearing only the default skin.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& SharedData() const { return data_; }
    std::vector<Bone>& Bones() { return bones_; }
    const std::vector<Bone>& Bones() const { return bones_; }
    // In draw order, back to front. Only timelines and the setup pose change slots, so that
    // the skeleton knows which ones left the setup pose.
    const std::vector<Slot>& Slots() const { return slots_; }

    // nullptr while only the default skin is worn.
    const Skin* GetSkin() const { return skin_; }
    // Wears the named skin: every slot shows its present attachment name as the new skin has it
    // (or the default skin). An unknown name changes nothing and returns false.
    bool SetSkin(std::string_view skinName);
    // The slot's attachment of that name in the worn skin, else in the default skin; nullptr if
    // neither has it.
    const Attachment* GetAttachment(int slot, std::string_view attachmentName) const;

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    Vector2 GetScale() const { return scale_; }
    void SetScale(Vector2 scale) { scale_ = scale; }

    // Derives every bone's world transform (in the skeleton's frame, scale included) from the
    // local pose; call after posing and before reading Bone::world. A bone whose local pose,
    // parent and skeleton scale are as at the last update keeps its world and its revision.
    void UpdateWorldTransform();

private:
    friend class Timeline;

    // What a bone's world was derived from at the last update. Invalid until the first update,
    // which derives every bone.
    struct BoneBasis {
        // From the data, kept beside what is derived from it.
        int parent = -1;
        Vector2 position;
        float rotation = 0.0f;
        Vector2 scale;
        // Of `rotation`: a bone that only moves or scales keeps them.
        Affine2D::Turn turn;
        Affine2D local;
        // Its world, and its world's axes, changed in the latest update: so did its children's.
        bool moved = false;
        bool turned = false;
    };

    // The slot, about to be changed by a timeline: it is listed to return to the setup pose.
    Slot& PoseSlot(int slot);
    // `name` is a place among the slot data's attachment names.
    void ShowAttachment(int slot, int name);
    void ShowAttachmentOf(size_t slot, int name);
    void ResolveNames();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    // The slots a timeline changed since the last setup pose; every other slot shows its setup.
    std::vector<int> posedSlots_;
    std::vector<uint8_t> slotPosed_;
    // Every slot's attachment names resolved in the worn skin, slot after slot: slot i's name n
    // shows resolved_[resolvedStart_[i] + n].
    std::vector<const Attachment*> resolved_;
    std::vector<size_t> resolvedStart_;
    std::vector<BoneBasis> bases_;
    Affine2D root_;
    Vector2 rootScale_;
    bool worldDerived_ = false;
    const Skin* skin_ = nullptr;
    Color color_ = Color::White();
    Vector2 scale_{1.0f, 1.0f};
};

}  // namespace engine::skeleton
