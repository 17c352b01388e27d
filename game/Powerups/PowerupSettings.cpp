#include "Powerups/PowerupSettings.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/content/ContentReader.h"

namespace Powerups {

namespace {

engine::ContactFilter ReadFilter(const engine::ContentObject& root, const char* field) {
    const engine::ContentObject filter = root.ReadObject(field);
    engine::ContactFilter result;
    result.layerMask = 0;
    for (float layer : filter.ReadFloatArray("layers")) {
        if (layer < 0.0f || layer > 31.0f || std::floor(layer) != layer) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", layer);
            filter.Fail("layers",
                        std::string("must hold whole layer numbers from 0 to 31, got ") + text);
            break;
        }
        result.layerMask |= 1u << static_cast<int>(layer);
    }
    result.includeTriggers = filter.ReadBool("includeTriggers");
    return result;
}

}  // namespace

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
    settings.areaDamageFilter = ReadFilter(root, "areaDamageFilter");
    if (!reader.Ok()) {
        return engine::ContentResult<PowerupSettings>::Failure(reader.Error());
    }
    return engine::ContentResult<PowerupSettings>::Success(std::move(settings));
}

}  // namespace Powerups
