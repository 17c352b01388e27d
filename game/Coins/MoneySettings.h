// The designers' tuning of money (content/settings/MoneySettings.json): the coin pool and the
// coin template, how many coins each income pays out and how they scatter, how one coin flies to
// the HUD and when it credits its share, the money panel's pop and text delay, and the two coin
// sounds. Loaded by GameContent; MoneyManager, its coins and the money counter share it.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Result.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

struct SoundData;
class SoundLibrary;

namespace Coins {

struct MoneySettings {
    // The look of every pooled coin: a sprite of the sprite library, drawn at this order.
    struct CoinTemplate {
        std::string sprite;
        // Above the game canvas and the HUD's top band, so that coins stay visible over the
        // counter they fly into.
        int sortingLayer = 0;
        int sortingOrder = 0;
    };

    int poolSize = 1;
    CoinTemplate coinTemplate;
    int coinCountOnEnemyMin = 1;
    int coinCountOnEnemyMax = 2;
    int coinCountOnBoss = 1;
    int coinCountOnReward = 1;
    float coinSpreadOnEnemy = 0.0f;
    float coinSpreadOnBoss = 0.0f;
    float coinSpreadOnReward = 0.0f;
    float coinSpreadOnStarter = 0.0f;
    float spreadDelayMin = 0.0f;
    float spreadDelayMax = 0.0f;
    engine::Vector2 coinOffsetOnEnemy;
    engine::Vector2 coinOffsetOnBoss;
    engine::Vector2 coinOffsetOnReward;
    engine::Vector2 coinOffsetOnStarter;
    float minSize = 1.0f;
    float maxSize = 1.0f;
    float totalDurationMin = 1.0f;
    float totalDurationMax = 1.0f;
    engine::Ease spawnEasing = engine::Ease::OutQuad;
    // Fraction of the flight.
    float spawnTiming = 0.0f;
    engine::Ease moveEasing = engine::Ease::OutQuad;
    engine::Ease scaleEasing = engine::Ease::OutQuad;
    // Factor on the part of the flight after the spawn fraction.
    float scaleDuration = 1.0f;
    // Fraction of the flight.
    float activationTiming = 1.0f;
    float panelMinScale = 1.0f;
    float panelMaxScale = 1.0f;
    float panelDuration = 0.0f;
    engine::Ease panelEasing = engine::Ease::OutQuad;
    // Real-time seconds.
    float textDelay = 0.0f;
    // From the sound library; null plays nothing.
    const SoundData* collectSound = nullptr;
    const SoundData* popSound = nullptr;

    // Ranges whose minimum lies above their maximum, an enemy or boss that pays no coins, an
    // empty pool and fractions outside 0..1 are refused: each would lose money or break a
    // flight rather than look different.
    static engine::Result<MoneySettings> Load(const std::filesystem::path& contentDirectory,
                                              const SoundLibrary& sounds);
};

}  // namespace Coins
