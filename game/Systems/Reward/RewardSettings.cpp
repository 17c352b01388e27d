#include "game/Systems/Reward/RewardSettings.h"

#include <algorithm>

#include "engine/content/ContentReader.h"
#include "game/Audio/SoundLibrary.h"

namespace Systems::Reward {

float RewardSettings::GetMultiplier(int wave) const {
    const float span = static_cast<float>(targetWave) - showAtWave;
    const float t = span > 0.0f
                        ? std::clamp((static_cast<float>(wave) - showAtWave) / span, 0.0f, 1.0f)
                        : (static_cast<float>(wave) >= showAtWave ? 1.0f : 0.0f);
    return multiplierFrom + (multiplierTo - multiplierFrom) * t;
}

engine::ContentResult<RewardSettings> RewardSettings::Load(
    const std::filesystem::path& contentDirectory, const SoundLibrary& sounds) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "settings" / "RewardSettings.json");
    const engine::ContentObject root = reader.Root();
    RewardSettings s;
    s.showAtWave = root.ReadFloatAtLeast("showAtWave", 0.0f);
    s.showDelay = root.ReadFloatAtLeast("showDelay", 0.0f);
    s.refreshRate = root.ReadFloatAtLeast("refreshRate", 0.01f);
    s.multiplierFrom = root.ReadFloatAtLeast("multiplierFrom", 0.0f);
    s.multiplierTo = root.ReadFloatAtLeast("multiplierTo", 0.0f);
    s.targetWave = root.ReadInt("targetWave");
    if (!root.Failed() && static_cast<float>(s.targetWave) < s.showAtWave) {
        root.Fail("targetWave", "must not come before showAtWave");
    }
    s.firstCooldown = root.ReadIntAtLeast("firstCooldown", 1);
    s.nextCooldown = root.ReadIntAtLeast("nextCooldown", 1);
    s.repeatInDays = root.ReadIntAtLeast("repeatInDays", 0);
    s.repeatInHours = root.ReadIntAtLeast("repeatInHours", 0);
    const engine::ContentObject button = root.ReadObject("button");
    s.scaleMultiplier = button.ReadFloat("scaleMultiplier");
    s.scaleDuration = button.ReadFloatAtLeast("scaleDuration", 0.0f);
    s.collectScaleMultiplier = button.ReadFloat("collectScaleMultiplier");
    s.collectScaleDuration = button.ReadFloatAtLeast("collectScaleDuration", 0.0f);
    s.disabledClickScale = button.ReadFloat("disabledClickScale");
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
    if (!reader.Ok()) {
        return engine::ContentResult<RewardSettings>::Failure(reader.Error());
    }
    s.refreshWait_ = engine::Wait{s.refreshRate, engine::TimeStream::Unscaled};
    return engine::ContentResult<RewardSettings>::Success(std::move(s));
}

}  // namespace Systems::Reward
