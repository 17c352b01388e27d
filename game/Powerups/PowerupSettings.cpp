/*
 * Turns the powerup settings file into one filled settings value, and gives the colour that
 * belongs to a powerup kind. Loading runs straight through: open the file, read the fields with
 * their limits, then ask the reader once whether it is still in order. The caller therefore gets
 * either the whole set or the reader's error, never a half-filled one. The colour lookup uses only
 * the loaded fields and changes nothing.
 */
#include "game/Powerups/PowerupSettings.h"

#include <string>

#include "engine/content/ContentReader.h"
#include "engine/physics/ContactFilterContent.h"
#include "game/Tools/ContentLimits.h"

namespace Powerups {

engine::Result<PowerupSettings> PowerupSettings::Load(
    const std::filesystem::path& contentDirectory) {
    // Neither the open nor a single read is tested on its own; the one check after the last read
    // stands for them all, so a new field must be read before it.
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "settings" / "PowerupSettings.json");
    engine::ContentObject root = reader.Root();
    PowerupSettings settings;
    settings.poisonDuration = root.ReadFloat("poisonDuration", engine::AtLeast(0.0f));
    // A rate of zero would tick every frame, however short the frames are.
    settings.poisonRate = root.ReadFloat("poisonRate", {0.01f, ContentLimits::kMaxInterval});
    settings.poisonMultiplier =
        root.ReadFloat("poisonMultiplier", {0.0f, ContentLimits::kMaxFactor});
    settings.freezeDuration = root.ReadFloat("freezeDuration", engine::AtLeast(0.0f));
    settings.freezeAnimationRate =
        root.ReadFloat("freezeAnimationRate", {0.01f, ContentLimits::kMaxFactor});
    // Above zero: a frozen enemy that stood still could never leave the path.
    settings.freezeMultiplier =
        root.ReadFloat("freezeMultiplier", {0.01f, ContentLimits::kMaxFactor});
    settings.areaRange = root.ReadFloat("areaRange", {0.0f, ContentLimits::kMaxDistance});
    settings.damageMultiplier =
        root.ReadFloat("damageMultiplier", {0.0f, ContentLimits::kMaxFactor});
    settings.areaDamageFilter = engine::ReadContactFilter(root, "areaDamageFilter");
    // The limits apply to the squared distance: a tolerance of 0.25 reaches half a world unit, and
    // 4 reaches two.
    settings.snapSwapTolerance =
        root.ReadFloat("snapSwapTolerance", {0.0f, ContentLimits::kMaxDistance});
    // Only the names are taken here; no sprite is looked up while loading.
    settings.poisonIcon = root.ReadText("poisonIcon");
    settings.poisonSlot = root.ReadText("poisonSlot");
    settings.poisonGlow = root.ReadText("poisonGlow");
    settings.freezeIcon = root.ReadText("freezeIcon");
    settings.freezeSlot = root.ReadText("freezeSlot");
    settings.freezeGlow = root.ReadText("freezeGlow");
    settings.areaDamageIcon = root.ReadText("areaDamageIcon");
    settings.areaDamageSlot = root.ReadText("areaDamageSlot");
    settings.areaDamageGlow = root.ReadText("areaDamageGlow");
    settings.offsetOnSlot = root.ReadVector3("offsetOnSlot");
    settings.offsetOnDrag = root.ReadVector3("offsetOnDrag");
    settings.groundLayer = root.ReadInt("groundLayer");
    settings.panelLayer = root.ReadInt("panelLayer");
    settings.dragLayer = root.ReadInt("dragLayer");
    settings.fadeInDuration = root.ReadFloat("fadeInDuration", {0.0f, ContentLimits::kMaxInterval});
    settings.fadeOutDuration =
        root.ReadFloat("fadeOutDuration", {0.0f, ContentLimits::kMaxInterval});
    // Kept above zero so that the touch area always has some size for a finger to hit.
    settings.touchRadius = root.ReadFloat("touchRadius", {0.01f, ContentLimits::kMaxDistance});
    settings.poisonColor = root.ReadColor("poisonColor");
    settings.freezeColor = root.ReadColor("freezeColor");
    settings.areaDamageColor = root.ReadColor("areaDamageColor");
    settings.bulletHalo = root.ReadText("bulletHalo");
    settings.areaRing = root.ReadText("areaRing");
    // The one layer with limits here, being a physics layer number; the sorting layers and the
    // order are read without a range, and the order's default is itself negative.
    settings.touchLayer = root.ReadInt("touchLayer", {0, ContentLimits::kMaxLayer});
    settings.sortingOrder = root.ReadInt("sortingOrder");
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<PowerupSettings>::Success(std::move(settings));
}

engine::Color PowerupSettings::ColorOf(PowerupType type) const {
    // There is no default case, so compilers that check enum switches can point here when a kind
    // is added.
    switch (type) {
        case PowerupType::Poison:
            return poisonColor;
        case PowerupType::Freeze:
            return freezeColor;
        case PowerupType::AreaDamage:
            return areaDamageColor;
        case PowerupType::None:
        case PowerupType::Deflect:
            break;
    }
    return engine::Color::White();
}

}  // namespace Powerups
