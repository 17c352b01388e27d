/*
 * Turns the parsed content of a skeleton file into a SkeletonData and finds its parts by name.
 * Bones, slots, skins and animations are read in that order, because later sections refer by name
 * to what earlier ones have put into the data. Those references become indices into the bone and
 * slot lists, so both lists are only appended to. Problems are recorded on the content entry where
 * they occur, and the readers test Failed() before they append a finished entry. Load turns a
 * recorded error into a failed Result; a direct caller of Read must check the content itself.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/content/ContentObject.h"
#include "engine/content/ContentReader.h"
#include "engine/render/SpriteCatalog.h"

namespace engine::skeleton {

namespace {

using Key = Timeline::Key;

// The shortest text that reads back as the same number, for error lines.
std::string NumberText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    // to_chars writes no terminating zero, so the end of the text has to come from result.ptr.
    return std::string(buffer, result.ptr);
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

Vector2 OptionalVector2(const ContentObject& entry, std::string_view field, Vector2 fallback) {
    return entry.Has(field) ? entry.ReadVector2(field) : fallback;
}

float OptionalFloat(const ContentObject& entry, std::string_view field) {
    return entry.Has(field) ? entry.ReadFloat(field) : 0.0f;
}

Color OptionalColor(const ContentObject& entry, std::string_view field) {
    return entry.Has(field) ? entry.ReadColor(field) : Color::White();
}

// Reads the entry's "name", which must be non-empty and not yet taken (`taken` says whether it
// is); `what` names the kind of thing in the error line.
template <class Taken>
std::string ReadName(const ContentObject& entry, std::string_view what, Taken taken) {
    std::string name = entry.ReadText("name");
    // The checks below judge the text itself, so they run only when it was read without an error.
    if (entry.Failed()) {
        return name;
    }
    if (name.empty()) {
        entry.Fail("name", "must not be empty");
    } else if (taken(name)) {
        entry.Fail("name", Quoted(name) + " is used by another " + std::string(what));
    }
    return name;
}

// The index that `find` gives for the entry's text field, or -1 after recording the error.
template <class Find>
int ReadReference(const ContentObject& entry, std::string_view field, std::string_view what,
                  Find find) {
    const std::string name = entry.ReadText(field);
    if (entry.Failed()) {
        return -1;
    }
    const int index = find(name);
    // `find` must give a negative number for an unknown name, as FindBone and FindSlot do.
    if (index < 0) {
        entry.Fail(field, "names no " + std::string(what) + ", got " + Quoted(name));
    }
    return index;
}

// One skin with the attachment is enough, whichever it is, so a name may pass here and still be
// absent from the skin a skeleton wears.
bool AnySkinHas(const SkeletonData& data, int slot, std::string_view attachment) {
    for (const Skin& skin : data.skins) {
        if (skin.Find(slot, attachment) != nullptr) {
            return true;
        }
    }
    return false;
}

void ReadBones(const ContentObject& root, SkeletonData& data) {
    for (const ContentObject& entry : root.ReadObjectArray("bones")) {
        BoneData bone;
        bone.name = ReadName(entry, "bone",
                             [&data](const std::string& n) { return data.FindBone(n) >= 0; });
        if (entry.Has("parent")) {
            // A bone joins data.bones only after its whole entry is read, so this search sees just
            // the bones listed earlier. Naming itself or a later bone fails, which keeps parents
            // before children and rules out cycles.
            bone.parent = ReadReference(entry, "parent", "bone listed before it",
                                        [&data](const std::string& n) { return data.FindBone(n); });
        }
        bone.position = OptionalVector2(entry, "position", {});
        bone.rotation = OptionalFloat(entry, "rotation");
        bone.scale = OptionalVector2(entry, "scale", {1.0f, 1.0f});
        // One check covers all the reads above; a bone with an error in any field is dropped, not
        // stored half filled.
        if (entry.Failed()) {
            return;
        }
        data.bones.push_back(std::move(bone));
    }
    // After an earlier error the list may be empty for that reason alone, so the missing bones are
    // reported only when nothing else went wrong.
    if (data.bones.empty() && !root.Failed()) {
        root.Fail("bones", "must list at least one bone");
    }
}

// Hands the slots' content back through `entries`, so that CheckSetupAttachments can later report
// on the right one: entries[i] is the source of data.slots[i].
void ReadSlots(const ContentObject& root, SkeletonData& data, std::vector<ContentObject>& entries) {
    entries = root.ReadObjectArray("slots");
    for (const ContentObject& entry : entries) {
        SlotData slot;
        slot.name = ReadName(entry, "slot",
                             [&data](const std::string& n) { return data.FindSlot(n) >= 0; });
        slot.bone = ReadReference(entry, "bone", "bone",
                                  [&data](const std::string& n) { return data.FindBone(n); });
        slot.color = OptionalColor(entry, "color");
        if (entry.Has("attachment")) {
            slot.attachment = entry.ReadText("attachment");
        }
        // Added even when empty, so place 0 always stands for the setup attachment and the names
        // from animation keys follow it.
        slot.attachmentNames.push_back(slot.attachment);
        if (entry.Failed()) {
            return;
        }
        data.slots.push_back(std::move(slot));
    }
}

Attachment ReadAttachment(const ContentObject& entry, const SpriteCatalog& sprites) {
    Attachment attachment;
    attachment.name = entry.ReadText("name");
    if (!entry.Failed() && attachment.name.empty()) {
        entry.Fail("name", "must not be empty");
    }
    const std::string spriteName = entry.ReadText("sprite");
    const Sprite* sprite = entry.Failed() ? nullptr : sprites.Find(spriteName);
    // A null sprite means either an earlier error or an unknown name, and only the unknown name
    // still needs its error recorded. The attachment goes back without a picture, so the caller
    // must test the entry before using it.
    if (sprite == nullptr) {
        if (!entry.Failed()) {
            entry.Fail("sprite",
                       "names no sprite of the sprite library, got " + Quoted(spriteName));
        }
        return attachment;
    }
    const Vector2 position = OptionalVector2(entry, "position", {});
    const float rotation = OptionalFloat(entry, "rotation");
    const Vector2 scale = OptionalVector2(entry, "scale", {1.0f, 1.0f});
    attachment.color = OptionalColor(entry, "color");
    attachment.sprite = *sprite;
    attachment.sprite.pivot = {0.5f, 0.5f};
    const Vector2 size = sprite->WorldSize();
    // Setting the pivot to the centre would shift the picture, so the offset from the old pivot
    // goes into the placement. It is taken from the catalog's sprite, since the copy's pivot is
    // already overwritten. A sprite of 2 by 4 units with its pivot at (0.5, 0) gives (0, 2).
    const Vector2 toCentre{(0.5f - sprite->pivot.x) * size.x, (0.5f - sprite->pivot.y) * size.y};
    attachment.placement = Affine2D::FromPose(position, rotation, scale) *
                           Affine2D::FromPose(toCentre, 0.0f, {1.0f, 1.0f});
    return attachment;
}

void ReadSkins(const ContentObject& root, SkeletonData& data, const SpriteCatalog& sprites) {
    for (const ContentObject& entry : root.ReadObjectArray("skins")) {
        Skin skin(ReadName(entry, "skin",
                           [&data](const std::string& n) { return data.FindSkin(n) != nullptr; }));
        for (const ContentObject& part : entry.ReadObjectArray("attachments")) {
            const int slot = ReadReference(
                part, "slot", "slot", [&data](const std::string& n) { return data.FindSlot(n); });
            Attachment attachment = ReadAttachment(part, sprites);
            // Until this test passes, `slot` may be -1 and the attachment incomplete; neither may
            // reach the skin.
            if (part.Failed()) {
                return;
            }
            // Copied first because the call to Add moves the attachment away, and the error line
            // still needs its name.
            const std::string name = attachment.name;
            if (!skin.Add(slot, std::move(attachment))) {
                part.Fail("name", Quoted(name) + " is used by another attachment of slot " +
                                      Quoted(data.slots[static_cast<size_t>(slot)].name));
                return;
            }
        }
        if (entry.Failed()) {
            return;
        }
        data.skins.push_back(std::move(skin));
    }
}

// Every slot's setup attachment must be one that some skin provides.
void CheckSetupAttachments(const SkeletonData& data, const std::vector<ContentObject>& entries) {
    // Runs once all skins are read, as any of them may provide the name. An empty name is skipped:
    // that slot shows nothing at setup.
    for (size_t i = 0; i < data.slots.size(); ++i) {
        const std::string& name = data.slots[i].attachment;
        if (!name.empty() && !AnySkinHas(data, static_cast<int>(i), name)) {
            entries[i].Fail("attachment", "names no attachment of slot " +
                                              Quoted(data.slots[i].name) + " in any skin, got " +
                                              Quoted(name));
            return;
        }
    }
}

// The place of the name among the slot's attachment names, added when it is new.
int AttachmentName(SlotData& slot, const std::string& name) {
    auto& names = slot.attachmentNames;
    // Names are only appended, so places given to earlier keys stay right. With the setup name
    // "sword", keys naming "axe", "" and "sword" get 1, 2 and 0.
    const auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) {
        return static_cast<int>(found - names.begin());
    }
    names.push_back(name);
    return static_cast<int>(names.size()) - 1;
}

// `slot` is the timeline's target, so for the bone kinds it holds a bone index; only the
// attachment case uses it as a slot. `data` is not const because that case may add to the slot's
// attachment names.
void ReadKeyValue(const ContentObject& entry, Timeline::Kind kind, int slot, SkeletonData& data,
                  Key& key) {
    switch (kind) {
        case Timeline::Kind::Rotate:
            key.value[0] = entry.ReadFloat("value");
            break;
        case Timeline::Kind::Translate:
        case Timeline::Kind::Scale: {
            const Vector2 value = entry.ReadVector2("value");
            key.value = {value.x, value.y, 0.0f, 0.0f};
            break;
        }
        case Timeline::Kind::Color: {
            const Color color = entry.ReadColor("value");
            key.value = {color.r, color.g, color.b, color.a};
            break;
        }
        case Timeline::Kind::Attachment:
            key.attachment = entry.ReadText("name");
            // An empty name is allowed and hides the slot's attachment from this key on.
            if (!entry.Failed() && !key.attachment.empty() &&
                !AnySkinHas(data, slot, key.attachment)) {
                entry.Fail("name", "names no attachment of slot " +
                                       Quoted(data.slots[static_cast<size_t>(slot)].name) +
                                       " in any skin, got " + Quoted(key.attachment));
            }
            key.attachmentName =
                AttachmentName(data.slots[static_cast<size_t>(slot)], key.attachment);
            // An attachment switches at its key; there is nothing to blend.
            key.stepped = true;
            return;
    }
    // Without a "curve" the key stays linear, the default of Key::stepped. Attachment keys have
    // returned by now, so a curve on them is not read.
    if (entry.Has("curve")) {
        const std::string curve = entry.ReadText("curve");
        if (curve == "stepped") {
            key.stepped = true;
        } else if (curve != "linear" && !entry.Failed()) {
            entry.Fail("curve", "must be \"linear\" or \"stepped\", got " + Quoted(curve));
        }
    }
}

// Adds the timeline of `field` when the entry has one; `lastTime` grows to its last key.
void ReadTimeline(const ContentObject& owner, std::string_view field, Timeline::Kind kind,
                  int target, SkeletonData& data, std::vector<Timeline>& timelines,
                  float& lastTime) {
    if (!owner.Has(field)) {
        return;
    }
    // The same bone or slot may be listed more than once in an animation as long as the properties
    // differ: "rotate" in one entry and "scale" in another is fine, "rotate" in both is not.
    // Comparing the kind also keeps bone 2 apart from slot 2.
    for (const Timeline& timeline : timelines) {
        if (timeline.GetKind() == kind && timeline.Target() == target) {
            owner.Fail(field, "is keyed a second time for the same " +
                                  std::string(timeline.IsBoneTimeline() ? "bone" : "slot"));
            return;
        }
    }
    std::vector<ContentObject> entries = owner.ReadObjectArray(field);
    if (entries.empty() && !owner.Failed()) {
        owner.Fail(field, "must hold at least one key");
    }
    std::vector<Key> keys;
    for (const ContentObject& entry : entries) {
        Key key;
        key.time = entry.ReadFloat("time", AtLeast(0.0f));
        // Equal times are refused too, so the gap between two neighbouring keys, by which
        // Timeline::Apply divides, is above zero.
        if (!entry.Failed() && !keys.empty() && key.time <= keys.back().time) {
            entry.Fail("time", "must come after the key before it, got " + NumberText(key.time) +
                                   " after " + NumberText(keys.back().time));
        }
        ReadKeyValue(entry, kind, target, data, key);
        if (entry.Failed()) {
            return;
        }
        keys.push_back(std::move(key));
    }
    // Timeline takes the key count minus one as its last index, which would wrap round to a huge
    // number for an empty list.
    if (keys.empty()) {
        return;
    }
    lastTime = std::max(lastTime, keys.back().time);
    timelines.emplace_back(kind, target, std::move(keys));
}

void ReadAnimations(const ContentObject& root, SkeletonData& data) {
    // Both counts are final here, as bones and slots are read before animations.
    const int boneCount = static_cast<int>(data.bones.size());
    const int slotCount = static_cast<int>(data.slots.size());
    for (const ContentObject& entry : root.ReadObjectArray("animations")) {
        std::string name = ReadName(entry, "animation", [&data](const std::string& n) {
            return data.FindAnimation(n) != nullptr;
        });
        // Starts empty for each animation, so the check for properties keyed twice never looks
        // across animations.
        std::vector<Timeline> timelines;
        float lastTime = 0.0f;
        if (entry.Has("bones")) {
            for (const ContentObject& bone : entry.ReadObjectArray("bones")) {
                const int index =
                    ReadReference(bone, "bone", "bone",
                                  [&data](const std::string& n) { return data.FindBone(n); });
                // Leaves the loop before an index of -1 could become the target of a timeline.
                if (bone.Failed()) {
                    break;
                }
                ReadTimeline(bone, "rotate", Timeline::Kind::Rotate, index, data, timelines,
                             lastTime);
                ReadTimeline(bone, "translate", Timeline::Kind::Translate, index, data, timelines,
                             lastTime);
                ReadTimeline(bone, "scale", Timeline::Kind::Scale, index, data, timelines,
                             lastTime);
            }
        }
        if (entry.Has("slots")) {
            for (const ContentObject& slot : entry.ReadObjectArray("slots")) {
                const int index =
                    ReadReference(slot, "slot", "slot",
                                  [&data](const std::string& n) { return data.FindSlot(n); });
                if (slot.Failed()) {
                    break;
                }
                ReadTimeline(slot, "color", Timeline::Kind::Color, index, data, timelines,
                             lastTime);
                ReadTimeline(slot, "attachment", Timeline::Kind::Attachment, index, data, timelines,
                             lastTime);
            }
        }
        // With the last key at 1.5, no "duration" gives 1.5, a "duration" of 2 holds the final
        // values for another half second, and 1 is an error.
        float duration = lastTime;
        if (entry.Has("duration")) {
            duration = entry.ReadFloat("duration", AtLeast(0.0f));
            if (!entry.Failed() && duration < lastTime) {
                entry.Fail("duration", "must reach the last key at " + NumberText(lastTime) +
                                           ", got " + NumberText(duration));
            }
        }
        if (entry.Failed()) {
            return;
        }
        data.animations.emplace_back(std::move(name), duration, std::move(timelines), boneCount,
                                     slotCount);
    }
}

}  // namespace

// Also used while the bones are still being read, when it sees only those stored so far.
int SkeletonData::FindBone(std::string_view boneName) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == slotName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer leads into the `skins` vector, so adding a skin may invalidate it. The readers only
// compare it with nullptr.
const Skin* SkeletonData::FindSkin(std::string_view skinName) const {
    for (const Skin& skin : skins) {
        if (skin.Name() == skinName) {
            return &skin;
        }
    }
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const Animation& animation : animations) {
        if (animation.Name() == animationName) {
            return &animation;
        }
    }
    return nullptr;
}

Result<std::shared_ptr<const SkeletonData>> SkeletonData::Load(
    const std::filesystem::path& file, const SpriteCatalog& sprites) {
    using Loaded = Result<std::shared_ptr<const SkeletonData>>;
    ContentReader reader = ContentReader::Open(file);
    // Catches a file that could not be opened or parsed, before its root is used. The same test
    // after Read catches what the section readers recorded, and the partly filled data is then
    // dropped.
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    SkeletonData data = Read(reader.Root(), file.stem().string(), sprites);
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return Loaded::Success(std::make_shared<const SkeletonData>(std::move(data)));
}

// Returns whatever was read even after an error, so the result counts only if the content has not
// failed.
SkeletonData SkeletonData::Read(const ContentObject& root, std::string name,
                                const SpriteCatalog& sprites) {
    SkeletonData data;
    data.name = std::move(name);
    ReadBones(root, data);
    std::vector<ContentObject> slotEntries;
    ReadSlots(root, data, slotEntries);
    ReadSkins(root, data, sprites);
    // After an error the skins may be incomplete, and a valid setup name could then be reported as
    // missing.
    if (!root.Failed()) {
        CheckSetupAttachments(data, slotEntries);
    }
    // Comes after the skins because attachment keys are checked against them.
    ReadAnimations(root, data);
    return data;
}

}  // namespace engine::skeleton
