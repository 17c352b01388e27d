/*
 * Holds the live bones and slots of one skeleton and derives the bones' world transforms.
 * Attachment names are resolved to pointers at construction and at each skin change, so a key that
 * swaps an attachment costs one table read. Slots changed by timelines are listed, and a return to
 * the setup pose rewrites just those. World transforms are not kept current by the pose setters:
 * UpdateWorldTransform compares each bone with the values it last used and recomputes what
 * differs.
 */
#include "engine/skeleton/Skeleton.h"

#include <bit>
#include <utility>

namespace engine::skeleton {

namespace {

// Bit for bit, so that 0 and -0 (whose sines differ in sign) count as a change.
bool Same(float a, float b) {
    // A NaN with unchanged bits also counts as the same, where == would report a change at every
    // update.
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

bool Same(Vector2 a, Vector2 b) {
    return Same(a.x, b.x) && Same(a.y, b.y);
}

}  // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)),
      bones_(data_->bones.size()),
      slots_(data_->slots.size()),
      slotPosed_(slots_.size(), 1),
      bases_(bones_.size()) {
    for (size_t i = 0; i < bases_.size(); ++i) {
        bases_[i].parent = data_->bones[i].parent;
    }
    // Lays the slots' names end to end: slots with 2, 1 and 3 names start at 0, 2 and 3, and the
    // table holds 6 entries.
    for (const SlotData& slot : data_->slots) {
        resolvedStart_.push_back(resolved_.size());
        resolved_.resize(resolved_.size() + slot.attachmentNames.size(), nullptr);
    }
    ResolveNames();
    // Every slot starts out of the setup pose, so that the first setup pose writes them all.
    posedSlots_.reserve(slots_.size());
    // The list must agree with slotPosed_, which starts as all 1.
    for (size_t i = 0; i < slots_.size(); ++i) {
        posedSlots_.push_back(static_cast<int>(i));
    }
    SetToSetupPose();
}

bool Skeleton::SetSkin(std::string_view skinName) {
    const Skin* skin = data_->FindSkin(skinName);
    if (skin == nullptr) {
        return false;
    }
    // Set before ResolveNames, which reads it through GetAttachment. The slots keep their name
    // index, so only the pointers are refreshed.
    skin_ = skin;
    ResolveNames();
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].attachment =
            resolved_[resolvedStart_[i] + static_cast<size_t>(slots_[i].attachmentName)];
    }
    return true;
}

void Skeleton::ResolveNames() {
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
        const auto& names = data_->slots[slot].attachmentNames;
        for (size_t i = 0; i < names.size(); ++i) {
            // An empty name means the slot shows nothing, so it skips the skins.
            resolved_[resolvedStart_[slot] + i] =
                names[i].empty() ? nullptr : GetAttachment(static_cast<int>(slot), names[i]);
        }
    }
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

Slot& Skeleton::PoseSlot(int slot) {
    const auto index = static_cast<size_t>(slot);
    // The flag keeps a slot listed once, however many timelines write to it between two setup
    // poses.
    if (slotPosed_[index] == 0) {
        slotPosed_[index] = 1;
        posedSlots_.push_back(slot);
    }
    return slots_[index];
}

void Skeleton::ShowAttachment(int slot, int name) {
    PoseSlot(slot);
    ShowAttachmentOf(static_cast<size_t>(slot), name);
}

void Skeleton::ShowAttachmentOf(size_t slot, int name) {
    slots_[slot].attachmentName = name;
    // The index is not checked: it must be below the slot's own name count, or the read lands
    // outside its range. The setup pose uses 0, so every slot needs at least one name.
    slots_[slot].attachment = resolved_[resolvedStart_[slot] + static_cast<size_t>(name)];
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
    for (const int index : posedSlots_) {
        const auto i = static_cast<size_t>(index);
        const SlotData& setup = data_->slots[i];
        slots_[i].color = setup.color;
        // The setup name is the first of the slot's names.
        ShowAttachmentOf(i, 0);
        slotPosed_[i] = 0;
    }
    posedSlots_.clear();
}

// One pass suffices because parents come before children. If a middle bone of a chain only shifts,
// it and its descendants get new origins and world revisions, while their axes revisions stay.
void Skeleton::UpdateWorldTransform() {
    const bool rootTurned = !worldDerived_ || !Same(scale_, rootScale_);
    if (rootTurned) {
        rootScale_ = scale_;
        root_ = Affine2D::FromPose({}, 0.0f, scale_);
    }
    const size_t count = bones_.size();
    for (size_t i = 0; i < count; ++i) {
        Bone& bone = bones_[i];
        BoneBasis& basis = bases_[i];
        // The first update derives everything, even where a bone's values happen to equal the
        // defaults in its basis.
        bool localTurned = !worldDerived_;
        if (localTurned || !Same(bone.rotation, basis.rotation)) {
            basis.rotation = bone.rotation;
            basis.turn = Affine2D::Turn::Of(bone.rotation);
            localTurned = true;
        }
        localTurned = localTurned || !Same(bone.scale, basis.scale);
        const bool localMoved = localTurned || !Same(bone.position, basis.position);
        if (localMoved) {
            basis.position = bone.position;
            basis.scale = bone.scale;
            basis.local = Affine2D::FromPose(bone.position, basis.turn, bone.scale);
        }
        const int parent = basis.parent;
        const BoneBasis* parentBasis = parent < 0 ? nullptr : &bases_[static_cast<size_t>(parent)];
        const Affine2D& parentWorld =
            parent < 0 ? root_ : bones_[static_cast<size_t>(parent)].world;
        // The parent's flags are already this update's. A root takes the skeleton's scale as its
        // parent, so a changed scale turns every bone.
        basis.turned = localTurned || (parentBasis != nullptr ? parentBasis->turned : rootTurned);
        basis.moved = basis.turned || localMoved || (parentBasis != nullptr && parentBasis->moved);
        if (basis.turned) {
            bone.world = parentWorld * basis.local;
            ++bone.axesRevision;
        } else if (basis.moved) {
            // The same axes: only the origin moved, and it is the product's translation.
            const Vector2 origin = parentWorld.TransformPoint(basis.local.Position());
            bone.world.x = origin.x;
            bone.world.y = origin.y;
        }
        if (basis.moved) {
            ++bone.worldRevision;
        }
    }
    // Set after the loop, since each bone in it tests the flag.
    worldDerived_ = true;
}

}  // namespace engine::skeleton
