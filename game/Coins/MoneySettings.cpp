#include "game/Coins/MoneySettings.h"

#include "engine/content/ContentReader.h"
#include "engine/tween/EaseContent.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Tools/ContentLimits.h"

namespace Coins {

namespace {

void RequireOrdered(const engine::ContentObject& object, std::string_view minField, float min,
                    std::string_view maxField, float max) {
    if (!object.Failed() && min > max) {
        object.Fail(minField, "must not be above " + std::string(maxField));
    }
}

}  // namespace

engine::Result<MoneySettings> MoneySettings::Load(const std::filesystem::path& contentDirectory,
                                                  const SoundLibrary& sounds) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "settings" / "MoneySettings.json");
    const engine::ContentObject root = reader.Root();
    MoneySettings s;
    // A payout takes coins from the pool until it runs dry and then recycles the oldest in
    // flight, so at least one coin must exist.
    s.poolSize = root.ReadInt("poolSize", {1, ContentLimits::kMaxCoinPool});
    const engine::ContentObject coin = root.ReadObject("coinTemplate");
    s.coinTemplate.sprite = coin.ReadText("sprite");
    // Layers are small numbers (the views sit on 5, the loading screen on 6).
    s.coinTemplate.sortingLayer = coin.ReadInt("sortingLayer", {0, 31}, 0);
    s.coinTemplate.sortingOrder = coin.ReadInt("sortingOrder");

    // A count of 0 would pay nothing at all, so every enemy pays at least one coin.
    s.coinCountOnEnemyMin = root.ReadInt("coinCountOnEnemyMin", {1, ContentLimits::kMaxCoinCount});
    s.coinCountOnEnemyMax = root.ReadInt("coinCountOnEnemyMax", {1, ContentLimits::kMaxCoinCount});
    if (!root.Failed() && s.coinCountOnEnemyMax <= s.coinCountOnEnemyMin) {
        // The maximum is exclusive.
        root.Fail("coinCountOnEnemyMax", "must be above coinCountOnEnemyMin");
    }
    s.coinCountOnBoss = root.ReadInt("coinCountOnBoss", {1, ContentLimits::kMaxCoinCount});
    s.coinCountOnReward = root.ReadInt("coinCountOnReward", {1, ContentLimits::kMaxCoinCount});
    s.coinSpreadOnEnemy = root.ReadFloat("coinSpreadOnEnemy", {0.0f, ContentLimits::kMaxDistance});
    s.coinSpreadOnBoss = root.ReadFloat("coinSpreadOnBoss", {0.0f, ContentLimits::kMaxDistance});
    s.coinSpreadOnReward =
        root.ReadFloat("coinSpreadOnReward", {0.0f, ContentLimits::kMaxDistance});
    s.coinSpreadOnStarter =
        root.ReadFloat("coinSpreadOnStarter", {0.0f, ContentLimits::kMaxDistance});
    s.spreadDelayMin = root.ReadFloat("spreadDelayMin", engine::AtLeast(0.0f));
    s.spreadDelayMax = root.ReadFloat("spreadDelayMax", engine::AtLeast(0.0f));
    RequireOrdered(root, "spreadDelayMin", s.spreadDelayMin, "spreadDelayMax", s.spreadDelayMax);
    s.coinOffsetOnEnemy = root.ReadVector2("coinOffsetOnEnemy");
    s.coinOffsetOnBoss = root.ReadVector2("coinOffsetOnBoss");
    s.coinOffsetOnReward = root.ReadVector2("coinOffsetOnReward");
    s.coinOffsetOnStarter = root.ReadVector2("coinOffsetOnStarter");
    s.minSize = root.ReadFloat("minSize", {0.0f, ContentLimits::kMaxScale});
    s.maxSize = root.ReadFloat("maxSize", {0.0f, ContentLimits::kMaxScale});
    RequireOrdered(root, "minSize", s.minSize, "maxSize", s.maxSize);
    // A flight of no length would credit and land in the frame it starts, unseen.
    s.totalDurationMin = root.ReadFloat("totalDurationMin", engine::AtLeast(0.01f));
    s.totalDurationMax = root.ReadFloat("totalDurationMax", engine::AtLeast(0.01f));
    RequireOrdered(root, "totalDurationMin", s.totalDurationMin, "totalDurationMax",
                   s.totalDurationMax);
    s.spawnEasing = engine::ReadEase(root, "spawnEasing", engine::Ease::OutQuad);
    s.spawnTiming = root.ReadFloat("spawnTiming", {0.0f, 1.0f});
    s.moveEasing = engine::ReadEase(root, "moveEasing", engine::Ease::OutQuad);
    s.scaleEasing = engine::ReadEase(root, "scaleEasing", engine::Ease::OutQuad);
    s.scaleDuration = root.ReadFloat("scaleDuration", engine::AtLeast(0.0f));
    // Past the end of the flight a coin would land before it credits.
    s.activationTiming = root.ReadFloat("activationTiming", {0.0f, 1.0f});
    s.panelMinScale = root.ReadFloat("panelMinScale", {0.0f, ContentLimits::kMaxScale});
    s.panelMaxScale = root.ReadFloat("panelMaxScale", {0.0f, ContentLimits::kMaxScale});
    RequireOrdered(root, "panelMinScale", s.panelMinScale, "panelMaxScale", s.panelMaxScale);
    s.panelDuration = root.ReadFloat("panelDuration", engine::AtLeast(0.0f));
    s.panelEasing = engine::ReadEase(root, "panelEasing", engine::Ease::OutQuad);
    s.textDelay = root.ReadFloat("textDelay", engine::AtLeast(0.0f));
    s.collectSound = sounds.Read(root, "collectSound");
    s.popSound = sounds.Read(root, "popSound");
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<MoneySettings>::Success(std::move(s));
}

}  // namespace Coins
