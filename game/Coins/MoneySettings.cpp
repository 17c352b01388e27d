#include "game/Coins/MoneySettings.h"

#include "engine/content/ContentReader.h"
#include "engine/tween/EaseContent.h"
#include "game/Audio/SoundLibrary.h"

namespace Coins {

namespace {

void RequireOrdered(const engine::ContentObject& object, std::string_view minField, float min,
                    std::string_view maxField, float max) {
    if (!object.Failed() && min > max) {
        object.Fail(minField, "must not be above " + std::string(maxField));
    }
}

}  // namespace

engine::ContentResult<MoneySettings> MoneySettings::Load(
    const std::filesystem::path& contentDirectory, const SoundLibrary& sounds) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "settings" / "MoneySettings.json");
    const engine::ContentObject root = reader.Root();
    MoneySettings s;
    // A payout takes coins from the pool until it runs dry and then recycles the oldest in
    // flight, so at least one coin must exist.
    s.poolSize = root.ReadIntAtLeast("poolSize", 1);
    const engine::ContentObject coin = root.ReadObject("coinTemplate");
    s.coinTemplate.sprite = coin.ReadText("sprite");
    s.coinTemplate.sortingOrder = coin.ReadInt("sortingOrder");

    // A count of 0 would pay nothing at all, so every enemy pays at least one coin.
    s.coinCountOnEnemyMin = root.ReadIntAtLeast("coinCountOnEnemyMin", 1);
    s.coinCountOnEnemyMax = root.ReadIntAtLeast("coinCountOnEnemyMax", 1);
    if (!root.Failed() && s.coinCountOnEnemyMax <= s.coinCountOnEnemyMin) {
        // The maximum is exclusive.
        root.Fail("coinCountOnEnemyMax", "must be above coinCountOnEnemyMin");
    }
    s.coinCountOnBoss = root.ReadIntAtLeast("coinCountOnBoss", 1);
    s.coinCountOnReward = root.ReadIntAtLeast("coinCountOnReward", 1);
    s.coinSpreadOnEnemy = root.ReadFloatAtLeast("coinSpreadOnEnemy", 0.0f);
    s.coinSpreadOnBoss = root.ReadFloatAtLeast("coinSpreadOnBoss", 0.0f);
    s.coinSpreadOnReward = root.ReadFloatAtLeast("coinSpreadOnReward", 0.0f);
    s.coinSpreadOnStarter = root.ReadFloatAtLeast("coinSpreadOnStarter", 0.0f);
    s.spreadDelayMin = root.ReadFloatAtLeast("spreadDelayMin", 0.0f);
    s.spreadDelayMax = root.ReadFloatAtLeast("spreadDelayMax", 0.0f);
    RequireOrdered(root, "spreadDelayMin", s.spreadDelayMin, "spreadDelayMax", s.spreadDelayMax);
    s.coinOffsetOnEnemy = root.ReadVector2("coinOffsetOnEnemy");
    s.coinOffsetOnBoss = root.ReadVector2("coinOffsetOnBoss");
    s.coinOffsetOnReward = root.ReadVector2("coinOffsetOnReward");
    s.coinOffsetOnStarter = root.ReadVector2("coinOffsetOnStarter");
    s.minSize = root.ReadFloatAtLeast("minSize", 0.0f);
    s.maxSize = root.ReadFloatAtLeast("maxSize", 0.0f);
    RequireOrdered(root, "minSize", s.minSize, "maxSize", s.maxSize);
    // A flight of no length would credit and land in the frame it starts, unseen.
    s.totalDurationMin = root.ReadFloatAtLeast("totalDurationMin", 0.01f);
    s.totalDurationMax = root.ReadFloatAtLeast("totalDurationMax", 0.01f);
    RequireOrdered(root, "totalDurationMin", s.totalDurationMin, "totalDurationMax",
                   s.totalDurationMax);
    s.spawnEasing = engine::ReadEase(root, "spawnEasing", engine::Ease::OutQuad);
    s.spawnTiming = root.ReadFloatInRange("spawnTiming", 0.0f, 1.0f);
    s.moveEasing = engine::ReadEase(root, "moveEasing", engine::Ease::OutQuad);
    s.scaleEasing = engine::ReadEase(root, "scaleEasing", engine::Ease::OutQuad);
    s.scaleDuration = root.ReadFloatAtLeast("scaleDuration", 0.0f);
    // Past the end of the flight a coin would land before it credits.
    s.activationTiming = root.ReadFloatInRange("activationTiming", 0.0f, 1.0f);
    s.panelMinScale = root.ReadFloatAtLeast("panelMinScale", 0.0f);
    s.panelMaxScale = root.ReadFloatAtLeast("panelMaxScale", 0.0f);
    RequireOrdered(root, "panelMinScale", s.panelMinScale, "panelMaxScale", s.panelMaxScale);
    s.panelDuration = root.ReadFloatAtLeast("panelDuration", 0.0f);
    s.panelEasing = engine::ReadEase(root, "panelEasing", engine::Ease::OutQuad);
    s.textDelay = root.ReadFloatAtLeast("textDelay", 0.0f);
    s.collectSound = sounds.Read(root, "collectSound");
    s.popSound = sounds.Read(root, "popSound");
    if (!reader.Ok()) {
        return engine::ContentResult<MoneySettings>::Failure(reader.Error());
    }
    return engine::ContentResult<MoneySettings>::Success(std::move(s));
}

}  // namespace Coins
