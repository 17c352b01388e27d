/*
 * Loads the tuning values, asset names and sounds of the drop boxes from a content file, and
 * checks the names against a skeleton. Load deals with the file alone and fails with the reader's
 * error; CheckAgainst needs the loaded skeleton too, so it is a separate step on finished
 * settings. Both report a problem as text and leave the reaction to the caller.
 */
#include "game/Drops/DropSettings.h"

#include <utility>

#include "engine/content/ContentReader.h"
#include "engine/physics/ContactFilterContent.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/tween/EaseContent.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Tools/ContentLimits.h"

namespace Drops {

engine::Result<DropSettings> DropSettings::Load(const std::filesystem::path& file,
                                                       const SoundLibrary& sounds) {
    engine::ContentReader reader = engine::ContentReader::Open(file);
    const engine::ContentObject root = reader.Root();
    DropSettings s;
    s.startYOffset = root.ReadFloat("startYOffset");
    // DropManager draws the sideways offset between minus and plus this value, so it may not be
    // negative; 0 lands every box exactly on the path.
    s.offsetRange = root.ReadFloat("offsetRange", {0.0f, ContentLimits::kMaxDistance});
    // DropController takes a negative countdown for none at all, so a negative wait would keep an
    // opened box from ever returning to the pool.
    s.despawnWaitTime = root.ReadFloat("despawnWaitTime", engine::AtLeast(0.0f));
    s.depthOffset = root.ReadVector3("depthOffset");
    s.filter = engine::ReadContactFilter(root, "filter");
    // A box that never moves would never land; a flight that never moves would never arrive.
    s.dropFallSpeed = root.ReadFloat("dropFallSpeed", {0.01f, ContentLimits::kMaxFlightSpeed});
    s.itemToSlotDuration = root.ReadFloat("itemToSlotDuration", engine::AtLeast(0.01f));
    s.itemToSlotEasing = engine::ReadEase(root, "itemToSlotEasing", engine::Ease::Linear);
    s.fallSortingLayer = root.ReadInt("fallSortingLayer");
    s.dropSortingLayer = root.ReadInt("dropSortingLayer");
    s.towerSkin = root.ReadText("towerSkin");
    s.poisonSkin = root.ReadText("poisonSkin");
    s.freezeSkin = root.ReadText("freezeSkin");
    s.areaDamageSkin = root.ReadText("areaDamageSkin");
    s.boxFalling = root.ReadText("boxFalling");
    s.boxDrop = root.ReadText("boxDrop");
    s.boxOpen = root.ReadText("boxOpen");
    s.parachuteDrop = root.ReadText("parachuteDrop");
    s.parachuteFalling = root.ReadText("parachuteFalling");
    s.parachuteSkin = root.ReadText("parachuteSkin");
    s.unboxSound = sounds.Read(root, "unboxSound");
    s.disabledSound = sounds.Read(root, "disabledSound");
    s.fallingSound = sounds.Read(root, "fallingSound");
    s.landingSound = sounds.Read(root, "landingSound");
    // The error state is asked for once, after all the fields, so no single read above needs its
    // own check.
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<DropSettings>::Success(std::move(s));
}

// Returns an empty string when every name is found, otherwise a message about the first one that
// is not, skins before animations. With towerSkin set to "Red" and a skeleton called "box" lacking
// it, the result is: towerSkin names no skin of skeleton box, got "Red".
std::string DropSettings::CheckAgainst(const engine::skeleton::SkeletonData& skeleton) const {
    const std::pair<const char*, const std::string*> skins[] = {
        {"towerSkin", &towerSkin},         {"poisonSkin", &poisonSkin},
        {"freezeSkin", &freezeSkin},       {"areaDamageSkin", &areaDamageSkin},
        {"parachuteSkin", &parachuteSkin},
    };
    for (const auto& [field, name] : skins) {
        if (skeleton.FindSkin(*name) == nullptr) {
            return std::string(field) + " names no skin of skeleton " + skeleton.name + ", got \"" +
                   *name + "\"";
        }
    }
    // Each name is paired with its field, so the message points to the entry to correct.
    const std::pair<const char*, const std::string*> animations[] = {
        {"boxFalling", &boxFalling},
        {"boxDrop", &boxDrop},
        {"boxOpen", &boxOpen},
        {"parachuteDrop", &parachuteDrop},
        {"parachuteFalling", &parachuteFalling},
    };
    for (const auto& [field, name] : animations) {
        if (skeleton.FindAnimation(*name) == nullptr) {
            return std::string(field) + " names no animation of skeleton " + skeleton.name +
                   ", got \"" + *name + "\"";
        }
    }
    return {};
}

}  // namespace Drops
