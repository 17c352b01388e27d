/*
 * Loads the tier chances and draws a tier from them. The draw first decides how many entries the
 * current wave has brought into play, then walks their running sum until it reaches a random
 * percentage. Load refuses an empty list and negative entries.
 */
#include "game/Tower/TierChance.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/content/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/math/Interpolation.h"
#include "engine/math/Rounding.h"
#include "game/Tools/ContentLimits.h"
#include "game/Tower/TowerStats.h"

namespace {

// Equal within a relative tolerance of one millionth, in single precision.
bool Approximately(float a, float b) {
    // Sums of fractions seldom hit 100 exactly; near 100 this lets a difference of about 0.0001
    // pass.
    return std::fabs(b - a) <= 1e-6f * std::max(std::fabs(a), std::fabs(b));
}

std::string PercentText(float total) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), total);
    return std::string(buffer, result.ptr) + "%";
}

}  // namespace

float TierChance::Total() const {
    float total = 0.0f;
    for (float chance : probability) {
        total += chance;
    }
    return total;
}

int TierChance::GetRandomTier(int currentTier, int currentWave, int chaosStart) const {
    engine::Runtime& runtime = engine::Runtime::Current();
    if (!Approximately(Total(), 100.0f)) {
        runtime.GetLog().Error(TotalChanceError);
        return 1;
    }
    const float t =
        engine::InverseLerp(static_cast<float>(startAtWave), static_cast<float>(chaosStart),
                            static_cast<float>(currentWave));
    // An empty list totals 0 and has already returned, so the size less one cannot wrap around.
    // Rounding down means an entry joins only once fully reached: four entries at t = 0.5 give
    // 2.5, so two are in play.
    const int inPlay = engine::FloorToInt(1.0f + static_cast<float>(probability.size() - 1) * t);
    const float draw = runtime.GetRandom().Value() * 100.0f;
    float sum = 0.0f;
    for (int i = 0; i < inPlay; ++i) {
        sum += probability[static_cast<size_t>(i)];
        // With chances 70, 20 and 10 and two entries in play, a draw of 85 passes 70, stops at 90
        // and gives one tier up; a draw of 95 matches neither and leaves the loop.
        if (draw <= sum) {
            // Tiers end where their int does (a saved current tier can be that high).
            return currentTier <= kMaxTowerTier - i ? currentTier + i : kMaxTowerTier;
        }
    }
    // The share of the entries not yet in play falls to the current tier.
    return currentTier;
}

engine::Result<TierChance> TierChance::Load(const std::filesystem::path& file) {
    engine::ContentReader reader = engine::ContentReader::Open(file);
    engine::ContentObject root = reader.Root();
    TierChance chance;
    chance.probability = root.ReadFloatArray("probability", {0, ContentLimits::kMaxListEntries});
    chance.startAtWave = root.ReadInt("startAtWave", {1, ContentLimits::kMaxWave});
    if (reader.Ok() && chance.probability.empty()) {
        root.Fail("probability", "must have at least one entry");
    }
    // The total alone would not reveal a negative entry, since 120 and -20 also make 100, and it
    // would make the running sum fall.
    for (size_t i = 0; i < chance.probability.size() && reader.Ok(); ++i) {
        if (chance.probability[i] < 0.0f) {
            root.Fail("probability", "entries must not be negative, got " +
                                         PercentText(chance.probability[i]) + " at index " +
                                         std::to_string(i));
        }
    }
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    chance.totalChance = PercentText(chance.Total());
    return engine::Result<TierChance>::Success(std::move(chance));
}
