/*
 * Loads the balance numbers, checks them, and answers the formulas that turn a wave, tier or value
 * into counts, prices and enemy stats. Load reads the main file through one reader, while a helper
 * follows the names in it to the tier chances and enemy setups. Checks that compare fields with
 * each other run only after every read has succeeded. The formulas are const and keep no state
 * between calls, so stat growth lives in the record the caller passes in.
 */
#include "game/Systems/BalanceSettings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/content/ContentReader.h"
#include "engine/math/Interpolation.h"
#include "engine/math/Rounding.h"
#include "game/Tools/ContentLimits.h"
#include "game/Tools/Utils.h"

namespace {

float AsFloat(int value) {
    return static_cast<float>(value);
}

// Reads the parts of BalanceSettings.json that refer to other files, loading each named file
// once so that records naming the same setup share it.
class BalanceFileReader {
public:
    // Keeps a reference to the reader, which therefore has to outlive this object; Load declares
    // the reader first.
    BalanceFileReader(std::filesystem::path settingsDirectory, engine::ContentReader& reader)
        : settingsDirectory_(std::move(settingsDirectory)), reader_(reader) {}

    // The first problem in a file that another file names, or empty.
    const std::string& LinkedError() const { return linkedError_; }
    // Covers both sources of failure: the main file's reader and the files it names.
    bool Ok() const { return reader_.Ok() && linkedError_.empty(); }

    EnemyStats ReadStats(const engine::ContentObject& object, bool isBoss) {
        EnemyStats stats;
        stats.health = object.ReadDouble("health");
        // The Failed test comes first so that a field that could not be read is not reported again
        // as a zero. Writing the condition as a negated "above" also refuses NaN, which "at or
        // below zero" would let through.
        if (!object.Failed() && !(stats.health > 0.0)) {
            object.Fail("health", "must be above 0, got " + Utils::FormatFixed(stats.health, 2));
        }
        stats.value = object.ReadDouble("value", engine::AtLeast(0.0));
        // The range admits 0 itself, so the test below narrows it to speeds strictly above 0.
        stats.speed = object.ReadFloat("speed", {0.0f, ContentLimits::kMaxSpeed});
        if (!object.Failed() && !(stats.speed > 0.0f)) {
            object.Fail("speed", "must be above 0, got " + Utils::FormatFixed(stats.speed, 2));
        }
        int bossType = object.ReadInt("bossType");
        // A boss without a boss type would never count as dead, and a wave waiting on it would
        // never end; a regular record with one would be silently cleared.
        if (!object.Failed() && isBoss && (bossType < 1 || bossType > 4)) {
            object.Fail("bossType", "must be 1 (Fat) to 4 (Tourist) for a boss, got " +
                                        std::to_string(bossType));
        }
        if (!object.Failed() && !isBoss && bossType != 0) {
            object.Fail("bossType",
                        "must be 0 (None) for a regular enemy, got " + std::to_string(bossType));
        }
        stats.bossType = static_cast<BossType>(bossType);
        stats.setup = ReadSetup(object);
        return stats;
    }

    std::vector<EnemyVariation> ReadVariations(const engine::ContentObject& root,
                                               std::string_view field) {
        std::vector<EnemyVariation> variations;
        for (const engine::ContentObject& entry :
             root.ReadObjectArray(field, {0, ContentLimits::kMaxListEntries})) {
            EnemyVariation variation;
            variation.unlockWave = entry.ReadInt("unlockWave", {1, ContentLimits::kMaxWave});
            variation.skinName = entry.ReadText("skinName");
            variations.push_back(std::move(variation));
        }
        return variations;
    }

    // Load calls this before any ReadStats, so linkedError_ is still empty here. Called later, it
    // could replace an earlier linked error, because only the reader is tested before loading.
    TierChance ReadTierChance(const engine::ContentObject& root) {
        std::string name = root.ReadText("tierChance");
        if (!reader_.Ok()) {
            return {};
        }
        auto loaded = TierChance::Load(settingsDirectory_ / name);
        if (!loaded.Ok()) {
            linkedError_ = loaded.Error();
            return {};
        }
        return loaded.Value();
    }

private:
    // Returns the setup shared by all records with the same name, loading it on first use. After
    // any failure it returns null and opens no further files, which keeps linkedError_ at the
    // first problem. Records left with a null setup never leave Load, since it then returns an
    // error.
    std::shared_ptr<const EnemySetup> ReadSetup(const engine::ContentObject& object) {
        std::string name = object.ReadText("setup");
        if (!Ok()) {
            return nullptr;
        }
        auto known = setups_.find(name);
        if (known != setups_.end()) {
            return known->second;
        }
        auto loaded = EnemySetup::Load(settingsDirectory_ / name);
        if (!loaded.Ok()) {
            linkedError_ = loaded.Error();
            return nullptr;
        }
        auto setup = std::make_shared<const EnemySetup>(std::move(loaded.Value()));
        setups_.emplace(name, setup);
        return setup;
    }

    std::filesystem::path settingsDirectory_;
    engine::ContentReader& reader_;
    std::string linkedError_;
    std::map<std::string, std::shared_ptr<const EnemySetup>> setups_;
};

// Compares fields that were each valid alone. The lambda reports nothing once root has failed, so
// the first broken rule in this order is the one the designer sees.
void CheckDesign(const BalanceSettings& balance, const engine::ContentObject& root) {
    auto fail = [&root](std::string_view field, const std::string& problem) {
        if (!root.Failed()) {
            root.Fail(field, problem);
        }
    };
    if (balance.startEnemyCountFrom > balance.startEnemyCountTo) {
        fail("startEnemyCountFrom", "must not be above startEnemyCountTo");
    }
    if (balance.chaosEnemyCountFrom > balance.chaosEnemyCountTo) {
        fail("chaosEnemyCountFrom", "must not be above chaosEnemyCountTo");
    }
    const engine::Vector2 margin = balance.bossSpawnMargin;
    // These three tests are enough to keep both values within 0 to 1: [0.2, 0.8] passes, while
    // [0.8, 0.2] has both in range but fails the last test.
    if (margin.x < 0.0f || margin.y > 1.0f || margin.x > margin.y) {
        fail("bossSpawnMargin", "must hold 0 <= x <= y <= 1, got [" +
                                    Utils::FormatFixed(margin.x, 2) + ", " +
                                    Utils::FormatFixed(margin.y, 2) + "]");
    }
    // Wave 1 spawns basic enemies, so one basic look must be there from the start; each cycle
    // brings a boss, so there must be one.
    bool basicAtStart = std::any_of(balance.basicEnemyList.begin(), balance.basicEnemyList.end(),
                                    [](const EnemyVariation& v) { return v.unlockWave <= 1; });
    if (!basicAtStart) {
        fail("basicEnemyList", "must have an entry with unlockWave 1");
    }
    if (balance.smallEnemyList.empty()) {
        fail("smallEnemyList", "must have at least one entry");
    }
    if (balance.bossList.empty()) {
        fail("bossList", "must have at least one entry");
    }
}

}  // namespace

// Takes the larger upper bound plus ten spare: bounds of 20 and 35 give 45.
int BalanceSettings::GetEnemyPoolCount() const {
    return std::max(startEnemyCountTo, chaosEnemyCountTo) + 10;
}

float BalanceSettings::GetEnemyHealthMultiplier(int wave) const {
    return healthMultiplier.Evaluate(AsFloat(wave));
}

float BalanceSettings::GetEnemyValueMultiplier(int wave) const {
    return valueMultiplier.Evaluate(AsFloat(wave));
}

float BalanceSettings::GetSlotPriceMultiplier(int index) const {
    return slotPriceMultiplier.Evaluate(AsFloat(index));
}

// Before chaosFullAtWave only the wave number counts and `progress` is ignored. With
// chaosFullAtWave 11 and a start range of 5 to 15, wave 1 gives 5, wave 4 gives 5 + 10 * 3/9 =
// 8.33, rounded to 8, and wave 10 gives 15. From wave 11 on the chaos range and `progress` decide,
// so the count starts over from the low end in each new cycle.
int BalanceSettings::CalculateEnemyCount(int wave, float progress) const {
    if (wave < chaosFullAtWave) {
        const float t = engine::InverseLerp(1.0f, AsFloat(chaosFullAtWave - 1), AsFloat(wave));
        return engine::RoundToInt(
            engine::Lerp(AsFloat(startEnemyCountFrom), AsFloat(startEnemyCountTo), t));
    }
    return engine::RoundToInt(
        engine::Lerp(AsFloat(chaosEnemyCountFrom), AsFloat(chaosEnemyCountTo), progress));
}

int BalanceSettings::GetLoseDecrement(int wave, bool isBoss) const {
    if (isBoss) {
        // The ramp starts at the first boss wave.
        const float t =
            engine::InverseLerp(AsFloat(cycleLength), AsFloat(loseLerpTargetWave), AsFloat(wave));
        return engine::FloorToInt(engine::Lerp(AsFloat(bossLoseFrom), AsFloat(bossLoseTo), t));
    }
    // The regular ramp starts at wave 3, whatever the cycle length.
    const float t = engine::InverseLerp(3.0f, AsFloat(loseLerpTargetWave), AsFloat(wave));
    return engine::FloorToInt(engine::Lerp(AsFloat(normalLoseFrom), AsFloat(normalLoseTo), t));
}

// Waves count from 1 and cycles from 0. Subtracting 1 before the integer division keeps a cycle's
// last wave inside it: with cycleLength 5, wave 5 is still cycle 0, and wave 7 is cycle 1, from 6
// to 10, with progress 1/4.
BalanceSettings::CycleValues BalanceSettings::GetCycleValues(int wave) const {
    CycleValues values;
    values.cycle = (wave - 1) / cycleLength;
    values.cycleStart = cycleLength * values.cycle + 1;
    values.cycleEnd = cycleLength * (values.cycle + 1);
    values.progress =
        engine::InverseLerp(AsFloat(values.cycleStart), AsFloat(values.cycleEnd), AsFloat(wave));
    return values;
}

// The multiplier curves are flat past their last keys, so from there on every wave multiplies
// by the same two numbers. Those steps run one by one (the same result as stepping up a wave at
// a time) until the record stops changing (infinite, zero, or a multiplier of one), and past
// kFlatStepsOneByOne of them the rest is one power, so a saved wave of a billion costs as little
// as the waves play reaches. A curve keyed past kKeyedWavesOneByOne is taken as flat from there.
void BalanceSettings::ScaleStatsToWave(EnemyStats& stats, const EnemyStats& base, int wave) const {
    constexpr int kKeyedWavesOneByOne = 1 << 20;
    constexpr int kFlatStepsOneByOne = 1 << 16;
    // Only health and value are written; the other fields of `stats` stay as the caller set them.
    // At wave 1 neither loop runs and the base values stand.
    stats.health = base.health;
    stats.value = base.value;
    float lastKey = 1.0f;
    for (const engine::Curve* curve : {&healthMultiplier, &valueMultiplier}) {
        if (!curve->Empty()) {
            lastKey = std::max(lastKey, curve->Keys().back().time);
        }
    }
    // The limit is tested before the cast because converting a float too large for an int is
    // undefined. A last key at 30.5 gives 32, so waves 2 to 31 go through the curves and 32 is the
    // first taken as flat.
    const int flatFrom = lastKey >= static_cast<float>(kKeyedWavesOneByOne)
                             ? kKeyedWavesOneByOne
                             : static_cast<int>(std::ceil(lastKey)) + 1;
    int k = 2;
    for (; k <= wave && k < flatFrom; ++k) {
        IncreaseStatsToWave(stats, k);
    }
    if (k > wave) {
        return;
    }
    // Evaluated once, at the first flat wave, and reused for all later ones.
    const double health = static_cast<double>(GetEnemyHealthMultiplier(k));
    const double value = static_cast<double>(GetEnemyValueMultiplier(k));
    for (int steps = 0; k <= wave; ++k, ++steps) {
        if (steps == kFlatStepsOneByOne) {
            // Wave k has not been applied yet, so both ends count: k = 65567 and wave = 65570
            // leave 4 steps.
            const double rest = static_cast<double>(wave - k + 1);
            stats.health *= std::pow(health, rest);
            stats.value *= std::pow(value, rest);
            return;
        }
        const double nextHealth = stats.health * health;
        const double nextValue = stats.value * value;
        // Both numbers must have settled; a value multiplier of one must not stop health from
        // growing.
        if (nextHealth == stats.health && nextValue == stats.value) {
            return;
        }
        stats.health = nextHealth;
        stats.value = nextValue;
    }
}

// Works on the running values, so waves must be applied in order and once each; repeating or
// skipping one changes the result.
void BalanceSettings::IncreaseStatsToWave(EnemyStats& stats, int wave) const {
    stats.health *= static_cast<double>(GetEnemyHealthMultiplier(wave));
    stats.value *= static_cast<double>(GetEnemyValueMultiplier(wave));
}

double BalanceSettings::GetTowerPrice(double maxReachedValue) const {
    return Utils::RoundToMultipleOfFive(maxReachedValue * static_cast<double>(towerPriceRatio));
}

// Never falls below tier 1: with tierStep 3, a highest tier of 8 gives 5 and one of 2 gives 1.
int BalanceSettings::GetBoughtTier(int maxUnlockedTier) const {
    return std::max(1, maxUnlockedTier - tierStep);
}

double BalanceSettings::GetNextTierDamage(double damage) const {
    return damage * static_cast<double>(damageMultiplier);
}

// The minimum wins once a step would pass it: 0.50 less 0.02 with a minimum of 0.49 gives 0.49.
float BalanceSettings::GetNextTierTimeLength(float timeLength) const {
    return std::max(timeLength - timeLengthStep, minimumTimeLength);
}

// Reading goes on after a problem and the errors are examined at the end, so a partly filled
// `balance` is never returned.
engine::Result<BalanceSettings> BalanceSettings::Load(
    const std::filesystem::path& contentDirectory) {
    const std::filesystem::path settingsDirectory = contentDirectory / "settings";
    engine::ContentReader reader =
        engine::ContentReader::Open(settingsDirectory / "BalanceSettings.json");
    engine::ContentObject root = reader.Root();
    BalanceFileReader files(settingsDirectory, reader);
    BalanceSettings balance;
    balance.normalLoseFrom = root.ReadInt("normalLoseFrom", {0, ContentLimits::kMaxWave});
    balance.normalLoseTo = root.ReadInt("normalLoseTo", {0, ContentLimits::kMaxWave});
    balance.bossLoseFrom = root.ReadInt("bossLoseFrom", {0, ContentLimits::kMaxWave});
    balance.bossLoseTo = root.ReadInt("bossLoseTo", {0, ContentLimits::kMaxWave});
    balance.loseLerpTargetWave = root.ReadInt("loseLerpTargetWave", {1, ContentLimits::kMaxWave});
    balance.startMoney = root.ReadDouble("startMoney", engine::AtLeast(0.0));
    balance.cycleLength = root.ReadInt("cycleLength", {1, ContentLimits::kMaxWave});
    balance.chaosFullAtWave = root.ReadInt("chaosFullAtWave", {1, ContentLimits::kMaxWave});
    // A wave without enemies would never see the death that completes it.
    balance.startEnemyCountFrom =
        root.ReadInt("startEnemyCountFrom", {1, ContentLimits::kMaxEnemyCount});
    balance.startEnemyCountTo =
        root.ReadInt("startEnemyCountTo", {1, ContentLimits::kMaxEnemyCount});
    balance.chaosEnemyCountFrom =
        root.ReadInt("chaosEnemyCountFrom", {1, ContentLimits::kMaxEnemyCount});
    balance.chaosEnemyCountTo =
        root.ReadInt("chaosEnemyCountTo", {1, ContentLimits::kMaxEnemyCount});
    // Read without a range here; CheckDesign holds it to 0 to 1.
    balance.bossSpawnMargin = root.ReadVector2("bossSpawnMargin");
    balance.healthMultiplier = root.ReadCurve("healthMultiplier");
    balance.valueMultiplier = root.ReadCurve("valueMultiplier");
    balance.slotBasePrice = root.ReadDouble("slotBasePrice", engine::AtLeast(0.0));
    balance.slotPriceMultiplier = root.ReadCurve("slotPriceMultiplier");
    // Passing the field's own initial value keeps that default written in one place, the class.
    balance.baseDamage = root.ReadFloat("baseDamage", engine::AtLeast(0.0f), balance.baseDamage);
    balance.damageMultiplier = root.ReadFloat("damageMultiplier", {0.0f, ContentLimits::kMaxFactor},
                                              balance.damageMultiplier);
    balance.towerPriceRatio =
        root.ReadFloat("towerPriceRatio", engine::AtLeast(0.0f), balance.towerPriceRatio);
    balance.tierStep = root.ReadInt("tierStep", {0, ContentLimits::kMaxWave});
    balance.tierChance = files.ReadTierChance(root);
    balance.baseTimeLength =
        root.ReadFloat("baseTimeLength", engine::AtLeast(0.0f), balance.baseTimeLength);
    balance.timeLengthStep =
        root.ReadFloat("timeLengthStep", engine::AtLeast(0.0f), balance.timeLengthStep);
    balance.minimumTimeLength =
        root.ReadFloat("minimumTimeLength", engine::AtLeast(0.0f), balance.minimumTimeLength);
    balance.basicEnemyStats = files.ReadStats(root.ReadObject("basicEnemyStats"), false);
    balance.basicEnemyList = files.ReadVariations(root, "basicEnemyList");
    balance.smallEnemyStats = files.ReadStats(root.ReadObject("smallEnemyStats"), false);
    balance.smallSpawnChance = root.ReadFloat("smallSpawnChance", {0.0f, 100.0f});
    balance.smallEnemyList = files.ReadVariations(root, "smallEnemyList");
    // File order is kept, and it decides which boss comes first. An empty list passes this read
    // and is refused by CheckDesign.
    for (const engine::ContentObject& boss :
         root.ReadObjectArray("bossList", {0, ContentLimits::kMaxListEntries})) {
        balance.bossList.push_back(files.ReadStats(boss, true));
    }
    // Read under the regular rules, so its bossType has to be 0.
    balance.hazmatCloneStats = files.ReadStats(root.ReadObject("hazmatCloneStats"), false);
    // Skipped after a failed read, where comparing fields still at their defaults would blame the
    // wrong one.
    if (files.Ok()) {
        CheckDesign(balance, root);
    }
    // Named files are opened only while the reader has no error, so a linked error came before any
    // in the reader and is reported first.
    if (!files.LinkedError().empty()) {
        return engine::Fail(files.LinkedError());
    }
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<BalanceSettings>::Success(std::move(balance));
}
