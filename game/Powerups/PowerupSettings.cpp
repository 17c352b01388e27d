#include "game/Powerups/PowerupSettings.h"

#include <string>

#include "engine/content/ContentReader.h"
#include "engine/physics/ContactFilterContent.h"

namespace Powerups {

engine::ContentResult<PowerupSettings> PowerupSettings::Load(
    const std::filesystem::path& contentDirectory) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "settings" / "PowerupSettings.json");
    engine::ContentObject root = reader.Root();
    PowerupSettings settings;
    settings.poisonDuration = root.ReadFloatAtLeast("poisonDuration", 0.0f);
    // A rate of zero would tick every frame, however short the frames are.
    settings.poisonRate = root.ReadFloatAtLeast("poisonRate", 0.01f);
    settings.poisonMultiplier = root.ReadFloatAtLeast("poisonMultiplier", 0.0f);
    settings.freezeDuration = root.ReadFloatAtLeast("freezeDuration", 0.0f);
    settings.freezeAnimationRate = root.ReadFloatAtLeast("freezeAnimationRate", 0.01f);
    // Above zero: a frozen enemy that stood still could never leave the path.
    settings.freezeMultiplier = root.ReadFloatAtLeast("freezeMultiplier", 0.01f);
    settings.areaRange = root.ReadFloatAtLeast("areaRange", 0.0f);
    settings.damageMultiplier = root.ReadFloatAtLeast("damageMultiplier", 0.0f);
    settings.areaDamageFilter = engine::ReadContactFilter(root, "areaDamageFilter");
    if (!reader.Ok()) {
        return engine::ContentResult<PowerupSettings>::Failure(reader.Error());
    }
    return engine::ContentResult<PowerupSettings>::Success(std::move(settings));
}

}  // namespace Powerups
