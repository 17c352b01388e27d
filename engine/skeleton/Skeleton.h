// One posed skeleton: the live bones and slots of a SkeletonData, the skin it wears, a tint over
// every part and a scale (a negative x scale mirrors it, which is how a body faces left). An
// AnimationState poses it; SkeletonAnimation owns one and draws it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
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
    // In draw order, back to front.
    std::vector<Slot>& Slots() { return slots_; }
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
    // local pose; call after posing and before reading Bone::world.
    void UpdateWorldTransform();

private:
    friend class Timeline;

    // `name` must live in the data (a slot's setup name, a key's or an attachment's name).
    void ShowAttachment(int slot, const std::string& name);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    const Skin* skin_ = nullptr;
    Color color_ = Color::White();
    Vector2 scale_{1.0f, 1.0f};
};

}  // namespace engine::skeleton
