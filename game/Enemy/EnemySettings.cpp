#include "game/Enemy/EnemySettings.h"

#include "engine/content/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/math/Interpolation.h"
#include "game/Audio/SoundLibrary.h"

float EnemySettings::GetSpeedOffset(int currentWave, int chaosStart) const {
    const float t =
        engine::InverseLerp(1.0f, static_cast<float>(chaosStart), static_cast<float>(currentWave));
    const float min = engine::Lerp(offsetRangeDefault.x, offsetRangeChaos.x, t);
    const float max = engine::Lerp(offsetRangeDefault.y, offsetRangeChaos.y, t);
    return engine::Runtime::Current().GetRandom().Range(min, max);
}

engine::ContentResult<EnemySettings> EnemySettings::Load(const std::filesystem::path& file,
                                                         const SoundLibrary& sounds) {
    engine::ContentReader reader = engine::ContentReader::Open(file);
    engine::ContentObject root = reader.Root();
    EnemySettings settings;
    settings.horizontalOffsetRange = root.ReadFloatAtLeast("horizontalOffsetRange", 0.0f);
    settings.directionThreshold = root.ReadFloatInRange("directionThreshold", 0.0f, 1.0f);
    settings.directionPointOffset = root.ReadFloatAtLeast("directionPointOffset", 0.0f);
    settings.offsetRangeDefault = root.ReadVector2("offsetRangeDefault");
    settings.offsetRangeChaos = root.ReadVector2("offsetRangeChaos");
    settings.hitpointDistanceOffset = root.ReadFloat("hitpointDistanceOffset");
    settings.hitCooldown = root.ReadFloatAtLeast("hitCooldown", 0.0f);
    settings.copDeflectingChance = root.ReadFloatInRange("copDeflectingChance", 0.0f, 1.0f);
    // Above zero: a Fat that stood still during its burst could never leave the path.
    settings.fatSpeedBuff = root.ReadFloatAtLeast("fatSpeedBuff", 0.01f);
    settings.fatSpeedDuration = root.ReadFloatAtLeast("fatSpeedDuration", 0.0f);
    settings.fatSpeedCooldown = root.ReadFloatAtLeast("fatSpeedCooldown", 0.0f);
    settings.touristChildCount = root.ReadIntAtLeast("touristChildCount", 0);
    settings.touristAbilityDelay = root.ReadFloatAtLeast("touristAbilityDelay", 0.0f);
    settings.touristChildDelay = root.ReadFloatAtLeast("touristChildDelay", 0.0f);
    settings.touristChildOffset = root.ReadFloat("touristChildOffset");
    settings.touristChildRange = root.ReadFloatAtLeast("touristChildRange", 0.0f);
    settings.hazmatAbilityDelay = root.ReadFloatAtLeast("hazmatAbilityDelay", 0.0f);
    settings.enemyHitSound = sounds.Read(root, "enemyHitSound");
    settings.enemyDeathSound = sounds.Read(root, "enemyDeathSound");
    settings.bossHitSound = sounds.Read(root, "bossHitSound");
    settings.bossDeathSound = sounds.Read(root, "bossDeathSound");
    settings.bossDeflectSound = sounds.Read(root, "bossDeflectSound");
    settings.detectRadius = root.ReadFloatAtLeast("detectRadius", 0.0f);
    settings.detectLayer = root.ReadIntAtLeast("detectLayer", 0);
    if (reader.Ok() && settings.detectLayer > 31) {
        root.Fail("detectLayer", "must be a physics layer from 0 to 31");
    }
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
