#include "engine/skeleton/Skeleton.h"

#include <utility>

namespace engine::skeleton {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)), bones_(data_->bones.size()), slots_(data_->slots.size()) {
    SetToSetupPose();
}

bool Skeleton::SetSkin(std::string_view skinName) {
    const Skin* skin = data_->FindSkin(skinName);
    if (skin == nullptr) {
        return false;
    }
    skin_ = skin;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.attachmentName != nullptr) {
            slot.attachment = slot.attachmentName->empty()
                                  ? nullptr
                                  : GetAttachment(static_cast<int>(i), *slot.attachmentName);
        }
    }
    return true;
}

const Attachment* Skeleton::GetAttachment(int slot, std::string_view attachmentName) const {
    if (skin_ != nullptr) {
        if (const Attachment* found = skin_->Find(slot, attachmentName)) {
            return found;
        }
    }
    const Skin* fallback = data_->DefaultSkin();
    return fallback != nullptr ? fallback->Find(slot, attachmentName) : nullptr;
}

void Skeleton::ShowAttachment(int slot, const std::string& name) {
    Slot& target = slots_[static_cast<size_t>(slot)];
    if (target.attachmentName == &name) {
        return;
    }
    target.attachmentName = &name;
    target.attachment = name.empty() ? nullptr : GetAttachment(slot, name);
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& setup = data_->bones[i];
        Bone& bone = bones_[i];
        bone.position = setup.position;
        bone.rotation = setup.rotation;
        bone.scale = setup.scale;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        const SlotData& setup = data_->slots[i];
        slots_[i].color = setup.color;
        ShowAttachment(static_cast<int>(i), setup.attachment);
    }
}

void Skeleton::UpdateWorldTransform() {
    const Affine2D root = Affine2D::FromPose({}, 0.0f, scale_);
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& bone = bones_[i];
        const Affine2D local = Affine2D::FromPose(bone.position, bone.rotation, bone.scale);
        const int parent = data_->bones[i].parent;
        bone.world = (parent < 0 ? root : bones_[static_cast<size_t>(parent)].world) * local;
    }
}

}  // namespace engine::skeleton
