#include "Enemy/EnemySettings.h"

#include "engine/content/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/math/Interpolation.h"

float EnemySettings::GetSpeedOffset(int currentWave, int chaosStart) const {
    const float t =
        engine::InverseLerp(1.0f, static_cast<float>(chaosStart), static_cast<float>(currentWave));
    const float min = engine::Lerp(offsetRangeDefault.x, offsetRangeChaos.x, t);
    const float max = engine::Lerp(offsetRangeDefault.y, offsetRangeChaos.y, t);
    return engine::Runtime::Current().GetRandom().Range(min, max);
}

engine::ContentResult<EnemySettings> EnemySettings::Load(const std::filesystem::path& file) {
    engine::ContentReader reader = engine::ContentReader::Open(file);
    engine::ContentObject root = reader.Root();
    EnemySettings settings;
    settings.horizontalOffsetRange = root.ReadFloatAtLeast("horizontalOffsetRange", 0.0f);
    settings.directionThreshold = root.ReadFloatInRange("directionThreshold", 0.0f, 1.0f);
    settings.directionPointOffset = root.ReadFloatAtLeast("directionPointOffset", 0.0f);
    settings.offsetRangeDefault = root.ReadVector2("offsetRangeDefault");
    settings.offsetRangeChaos = root.ReadVector2("offsetRangeChaos");
    // A range given upside down would draw outside what the designer meant.
    if (reader.Ok() && settings.offsetRangeDefault.x > settings.offsetRangeDefault.y) {
        root.Fail("offsetRangeDefault", "minimum (x) must not be above maximum (y)");
    }
    if (reader.Ok() && settings.offsetRangeChaos.x > settings.offsetRangeChaos.y) {
        root.Fail("offsetRangeChaos", "minimum (x) must not be above maximum (y)");
    }
    if (!reader.Ok()) {
        return engine::ContentResult<EnemySettings>::Failure(reader.Error());
    }
    return engine::ContentResult<EnemySettings>::Success(std::move(settings));
}
