// libFuzzer target for skeleton files: bones, slots, skins and animations read from any JSON
// text. A file that reads without an error must give a skeleton that can be posed in every skin.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/ContentReader.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace {

// The static is filled once, on the first call, and later inputs share it, so sprite lookups have
// the same three names to find in each run.
const engine::SpriteCatalog& Sprites() {
    static const engine::SpriteCatalog catalog = [] {
        engine::SpriteCatalog sprites;
        for (const char* name : {"body", "head", "arm"}) {
            engine::Sprite sprite;
            sprite.name = name;
            sprite.pixelSize = {64.0f, 32.0f};
            sprites.Add(sprite);
        }
        return sprites;
    }();
    return catalog;
}

}  // namespace

// Reads the input into skeleton data, checks the error text if the read was refused, and otherwise
// poses the result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ContentReader reader = engine::ContentReader::FromText(text, "fuzz.json");
    auto skeletonData = std::make_shared<const engine::skeleton::SkeletonData>(
        engine::skeleton::SkeletonData::Read(reader.Root(), "fuzz", Sprites()));
    if (!reader.Ok()) {
        // A refusal must carry a message, and it must fit on one line; anything else is reported
        // as a crash.
        if (reader.Error().empty() || reader.Error().find('\n') != std::string::npos) {
            std::abort();
        }
        return 0;
    }
    engine::skeleton::Skeleton skeleton(skeletonData);
    // Posing before any skin is chosen also covers a file that lists no skins.
    skeleton.UpdateWorldTransform();
    for (const engine::skeleton::Skin& skin : skeletonData->skins) {
        skeleton.SetSkin(skin.Name());
        // The setup pose is restored after the skin is set and before the world transforms are
        // computed, so these are worked out for the new skin's pose.
        skeleton.SetToSetupPose();
        skeleton.UpdateWorldTransform();
    }
    for (const auto& animation : skeletonData->animations) {
        // Each bone index is looked up in each animation, whether or not it has rotate keys; the
        // result is dropped, as only a failing lookup matters.
        for (int bone = 0; bone < static_cast<int>(skeletonData->bones.size()); ++bone) {
            (void)animation.Keys(engine::skeleton::Timeline::Kind::Rotate, bone);
        }
    }
    return 0;
}
