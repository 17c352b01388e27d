/*
 * Reads the timed reward's settings from JSON and computes the payout multiplier from them. Load
 * fills a fresh RewardSettings field by field, each number with its allowed range, and looks at
 * the reader's error state once, at the end, so a caller gets either a complete object or an
 * error. The rule that targetWave may equal but not precede showAtWave matters to GetMultiplier,
 * which blends between those two waves.
 */
#include "game/Systems/Reward/RewardSettings.h"

#include <algorithm>

#include "engine/content/ContentReader.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Tools/ContentLimits.h"

namespace Systems::Reward {

namespace {

// A week: a longer cooldown reads as a typing slip rather than a design.
constexpr int kMaxCooldownMinutes = 7 * 24 * 60;

}  // namespace

// Blends linearly by how far the wave lies between the two ends. With showAtWave 10, targetWave 30
// and multipliers 2 to 4, wave 20 gives t = 10 / 20 = 0.5 and a result of 3; wave 40 is clamped to
// t = 1 and gives 4.
float RewardSettings::GetMultiplier(int wave) const {
    const float span = static_cast<float>(targetWave) - showAtWave;
    // Equal waves leave a span of 0, which must not be divided by. The blend then becomes a step:
    // multiplierFrom before showAtWave, multiplierTo from that wave on.
    const float t = span > 0.0f
                        ? std::clamp((static_cast<float>(wave) - showAtWave) / span, 0.0f, 1.0f)
                        : (static_cast<float>(wave) >= showAtWave ? 1.0f : 0.0f);
    return multiplierFrom + (multiplierTo - multiplierFrom) * t;
}

engine::Result<RewardSettings> RewardSettings::Load(
    const std::filesystem::path& contentDirectory, const SoundLibrary& sounds) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "settings" / "RewardSettings.json");
    const engine::ContentObject root = reader.Root();
    RewardSettings s;
    s.showAtWave =
        root.ReadFloat("showAtWave", {0.0f, static_cast<float>(ContentLimits::kMaxWave)});
    s.showDelay = root.ReadFloat("showDelay", engine::AtLeast(0.0f));
    s.refreshRate = root.ReadFloat("refreshRate", {0.01f, ContentLimits::kMaxInterval});
    s.multiplierFrom = root.ReadFloat("multiplierFrom", {0.0f, ContentLimits::kMaxFactor});
    s.multiplierTo = root.ReadFloat("multiplierTo", {0.0f, ContentLimits::kMaxFactor});
    s.targetWave = root.ReadInt("targetWave", {0, ContentLimits::kMaxWave});
    // Compared only while no read has failed, so that a value left by a failed read does not raise
    // a second, misleading error.
    if (!root.Failed() && static_cast<float>(s.targetWave) < s.showAtWave) {
        root.Fail("targetWave", "must not come before showAtWave");
    }
    s.firstCooldown = root.ReadInt("firstCooldown", {1, kMaxCooldownMinutes});
    s.nextCooldown = root.ReadInt("nextCooldown", {1, kMaxCooldownMinutes});
    s.repeatInDays = root.ReadInt("repeatInDays", {0, 365});
    s.repeatInHours = root.ReadInt("repeatInHours", {0, 23});
    const engine::ContentObject button = root.ReadObject("button");
    s.scaleMultiplier = button.ReadFloat("scaleMultiplier", {0.0f, ContentLimits::kMaxScale});
    s.scaleDuration = button.ReadFloat("scaleDuration", {0.0f, ContentLimits::kMaxInterval});
    s.collectScaleMultiplier =
        button.ReadFloat("collectScaleMultiplier", {0.0f, ContentLimits::kMaxScale});
    s.collectScaleDuration =
        button.ReadFloat("collectScaleDuration", {0.0f, ContentLimits::kMaxInterval});
    s.disabledClickScale = button.ReadFloat("disabledClickScale", {0.0f, ContentLimits::kMaxScale});
    // The settings keep plain pointers and never free them, so the sound data has to outlive every
    // copy of the settings.
    s.highlightSound = sounds.Read(button, "highlightSound");
    s.collectSound = sounds.Read(button, "collectSound");
    s.disabledSound = sounds.Read(button, "disabledSound");
    s.enabledFace = button.ReadText("enabledFace");
    s.enabledDepth = button.ReadText("enabledDepth");
    s.disabledFace = button.ReadText("disabledFace");
    s.disabledDepth = button.ReadText("disabledDepth");
    const engine::ContentObject layout = root.ReadObject("layout");
    s.size = layout.ReadVector2("size");
    s.position = layout.ReadVector2("position");
    // The values under "button" and "layout" get no check of their own above; this one covers them
    // too.
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    // Has to follow the read of refreshRate: without this line RefreshRate() would go on handing
    // out the 0.25 second default.
    s.refreshWait_ = engine::Wait{s.refreshRate, engine::TimeStream::Unscaled};
    return engine::Result<RewardSettings>::Success(std::move(s));
}

}  // namespace Systems::Reward
