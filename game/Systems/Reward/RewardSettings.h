// The designers' values of the timed reward (content/settings/RewardSettings.json): when it shows,
// how much it pays as the waves go on, the cooldowns in real minutes, the daily reminder's hour,
// the button's pops, sounds and sprites, and where it sits in the HUD. Loaded by GameContent.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Result.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"

class SoundLibrary;
struct SoundData;

namespace Systems::Reward {

struct RewardSettings {
    float showAtWave = 1.0f;
    float showDelay = 0.0f;
    float refreshRate = 0.25f;
    float multiplierFrom = 1.0f;
    float multiplierTo = 1.0f;
    int targetWave = 1;
    int firstCooldown = 5;
    int nextCooldown = 30;
    int repeatInDays = 1;
    int repeatInHours = 18;

    // The button's pops, sounds and looks.
    float scaleMultiplier = 1.3f;
    float scaleDuration = 0.5f;
    float collectScaleMultiplier = 1.2f;
    float collectScaleDuration = 0.4f;
    float disabledClickScale = 0.95f;
    const SoundData* highlightSound = nullptr;
    const SoundData* collectSound = nullptr;
    const SoundData* disabledSound = nullptr;
    std::string enabledFace;
    std::string enabledDepth;
    std::string disabledFace;
    std::string disabledDepth;
    // The button's size and its centre from the HUD's top-left corner, in canvas units.
    engine::Vector2 size{150.0f, 150.0f};
    engine::Vector2 position{110.0f, -200.0f};

    float ShowAtWave() const { return showAtWave; }
    float ShowDelay() const { return showDelay; }
    int FirstCooldown() const { return firstCooldown; }
    int NextCooldown() const { return nextCooldown; }
    int RepeatInDays() const { return repeatInDays; }
    int RepeatInHours() const { return repeatInHours; }
    // The real-time wait between two updates of the time label, made when the settings load.
    const engine::Wait& RefreshRate() const { return refreshWait_; }

    // The reward as a multiple of the tower price at `wave`: from multiplierFrom at showAtWave to
    // multiplierTo at targetWave, held at the ends.
    float GetMultiplier(int wave) const;

    // Cooldowns under one minute or over a week are refused (a reward every frame, or never),
    // and so is a targetWave before showAtWave (the multiplier would fall as the waves go on).
    static engine::Result<RewardSettings> Load(const std::filesystem::path& contentDirectory,
                                                      const SoundLibrary& sounds);

private:
    engine::Wait refreshWait_{0.25f, engine::TimeStream::Unscaled};
};

}  // namespace Systems::Reward
