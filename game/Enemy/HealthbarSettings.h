// How an enemy's health bar looks and moves: its colour by the remaining health, and the
// lengths and eases of its fill and of its pop-in. A settings asset
// (content/settings/HealthbarSettings.json) shared by every EnemyHealthbar.
#pragma once

#include <filesystem>

#include "engine/core/Result.h"
#include "engine/math/Gradient.h"
#include "engine/tween/Ease.h"

class HealthbarSettings {
public:
    // The bar's colour by the fraction of health left; 1 is full.
    engine::Gradient colorLerp;
    float fillDuration = 0.0f;
    engine::Ease fillEasing = engine::Ease::OutQuad;
    float scaleDuration = 0.0f;
    engine::Ease scaleEasing = engine::Ease::OutQuad;

    static engine::Result<HealthbarSettings> Load(const std::filesystem::path& file);
};
