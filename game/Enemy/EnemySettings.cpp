/*
 * Turns the settings file into one checked EnemySettings and draws the wave-dependent speed offset
 * from it. Load reads the fields into a local object and looks at the reader's error state at the
 * end, so a caller gets either a complete object or the error, not a half-filled one.
 * GetSpeedOffset relies on the order checks made there: both offset ranges reach it with the
 * minimum not above the maximum.
 */
#include "game/Enemy/EnemySettings.h"

#include "engine/content/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/math/Interpolation.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Tools/ContentLimits.h"

// Places the wave between 1 and chaosStart as a fraction, blends the two ranges' minimums and
// maximums separately by it, and draws between the results. With chaosStart 21, wave 11 gives t =
// 0.5; ranges (0, 1) and (2, 5) then blend to (1, 3). Two calls for the same wave can differ,
// because each one draws anew.
float EnemySettings::GetSpeedOffset(int currentWave, int chaosStart) const {
    const float t =
        engine::InverseLerp(1.0f, static_cast<float>(chaosStart), static_cast<float>(currentWave));
    const float min = engine::Lerp(offsetRangeDefault.x, offsetRangeChaos.x, t);
    const float max = engine::Lerp(offsetRangeDefault.y, offsetRangeChaos.y, t);
    return engine::Runtime::Current().GetRandom().Range(min, max);
}

engine::Result<EnemySettings> EnemySettings::Load(const std::filesystem::path& file,
                                                         const SoundLibrary& sounds) {
    engine::ContentReader reader = engine::ContentReader::Open(file);
    engine::ContentObject root = reader.Root();
    EnemySettings settings;
    settings.horizontalOffsetRange =
        root.ReadFloat("horizontalOffsetRange", {0.0f, ContentLimits::kMaxDistance});
    settings.directionThreshold = root.ReadFloat("directionThreshold", {0.0f, 1.0f});
    settings.directionPointOffset =
        root.ReadFloat("directionPointOffset", {0.0f, ContentLimits::kMaxDistance});
    settings.offsetRangeDefault = root.ReadVector2("offsetRangeDefault");
    settings.offsetRangeChaos = root.ReadVector2("offsetRangeChaos");
    settings.hitpointDistanceOffset = root.ReadFloat("hitpointDistanceOffset");
    settings.hitCooldown = root.ReadFloat("hitCooldown", engine::AtLeast(0.0f));
    settings.copDeflectingChance = root.ReadFloat("copDeflectingChance", {0.0f, 1.0f});
    // Above zero: a Fat that stood still during its burst could never leave the path.
    settings.fatSpeedBuff = root.ReadFloat("fatSpeedBuff", {0.01f, ContentLimits::kMaxFactor});
    settings.fatSpeedDuration = root.ReadFloat("fatSpeedDuration", engine::AtLeast(0.0f));
    settings.fatSpeedCooldown = root.ReadFloat("fatSpeedCooldown", engine::AtLeast(0.0f));
    settings.touristChildCount =
        root.ReadInt("touristChildCount", {0, ContentLimits::kMaxTouristChildren});
    settings.touristAbilityDelay = root.ReadFloat("touristAbilityDelay", engine::AtLeast(0.0f));
    settings.touristChildDelay = root.ReadFloat("touristChildDelay", engine::AtLeast(0.0f));
    settings.touristChildOffset = root.ReadFloat("touristChildOffset");
    settings.touristChildRange =
        root.ReadFloat("touristChildRange", {0.0f, ContentLimits::kMaxDistance});
    settings.hazmatAbilityDelay = root.ReadFloat("hazmatAbilityDelay", engine::AtLeast(0.0f));
    // The settings keep plain pointers to the sounds, which do not keep them alive, so the sound
    // data must outlive the settings.
    settings.enemyHitSound = sounds.Read(root, "enemyHitSound");
    settings.enemyDeathSound = sounds.Read(root, "enemyDeathSound");
    settings.bossHitSound = sounds.Read(root, "bossHitSound");
    settings.bossDeathSound = sounds.Read(root, "bossDeathSound");
    settings.bossDeflectSound = sounds.Read(root, "bossDeflectSound");
    settings.detectRadius = root.ReadFloat("detectRadius", {0.0f, ContentLimits::kMaxDistance});
    settings.detectLayer = root.ReadInt("detectLayer", {0, ContentLimits::kMaxLayer});
    // Narrows the general content limit to what a 32-bit layer mask can hold: 31 passes, 32 fails.
    // Like the checks below, it runs only while the reader has no error, so it judges values that
    // were really read.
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
        return engine::Fail(reader.Error());
    }
    return engine::Result<EnemySettings>::Success(std::move(settings));
}
