// The shared description of one kind of skeleton, read from a file of content/skeletons/: bones,
// slots in draw order, skins of sprite attachments and named animations. Read-only once loaded;
// every Skeleton and AnimationState of that kind holds it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/BoneData.h"
#include "engine/skeleton/Skin.h"
#include "engine/skeleton/SlotData.h"

namespace engine {
class ContentObject;
class SpriteCatalog;
}  // namespace engine

namespace engine::skeleton {

class SkeletonData {
public:
    // The skin that backs every other: a skeleton looks there for what its own skin lacks.
    static constexpr std::string_view kDefaultSkin = "default";

    // The file's name without folder and extension; log lines name the skeleton by it.
    std::string name;
    // Parents come before their children.
    std::vector<BoneData> bones;
    // Back to front.
    std::vector<SlotData> slots;
    std::vector<Skin> skins;
    std::vector<Animation> animations;

    // -1 or nullptr when there is none of that name.
    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
    const Skin* FindSkin(std::string_view skinName) const;
    const Skin* DefaultSkin() const { return FindSkin(kDefaultSkin); }
    const Animation* FindAnimation(std::string_view animationName) const;

    // Reads the file, taking every attachment's picture from `sprites`. A bad file gives one
    // line naming the file, the field and what is wrong.
    static Result<std::shared_ptr<const SkeletonData>> Load(
        const std::filesystem::path& file, const SpriteCatalog& sprites);
    // The format:
    //   {"bones": [{"name", "parent"?, "position"?, "rotation"?, "scale"?}],
    //    "slots": [{"name", "bone", "color"?, "attachment"?}],
    //    "skins": [{"name", "attachments": [{"slot", "name", "sprite", "position"?,
    //               "rotation"?, "scale"?, "color"?}]}],
    //    "animations": [{"name", "duration"?,
    //                    "bones"?: [{"bone", "rotate"?, "translate"?, "scale"?}],
    //                    "slots"?: [{"slot", "color"?, "attachment"?}]}]}
    // Keys are {"time", "value", "curve"?: "linear" | "stepped"}; attachment keys are
    // {"time", "name"} with "" for none. Rotations are degrees, positions world units. Without
    // a "duration" an animation lasts until its last key. Errors are recorded on the content.
    static SkeletonData Read(const ContentObject& root, std::string name,
                             const SpriteCatalog& sprites);
};

}  // namespace engine::skeleton
