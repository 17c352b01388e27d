#include "RunReport.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "Coins/MoneyManager.h"
#include "Systems/WaveManager.h"
#include "engine/core/Runtime.h"

RunReport RunReport::Collect(engine::Runtime& runtime, uint64_t seed, bool gameSceneLoaded) {
    RunReport report;
    const engine::Time& time = runtime.GetTime();
    report.seed = seed;
    report.frames = time.FrameCount();
    report.gameSeconds = time.ScaledTime();
    report.realSeconds = time.UnscaledTime();
    report.gameSceneLoaded = gameSceneLoaded;
    if (const WaveManager* waves = WaveManager::Instance()) {
        report.wave = waves->Wave();
        report.maxReachedWave = waves->MaxReachedWave();
        const WaveManager::Counts& counts = waves->GetCounts();
        report.wavesStarted = counts.wavesStarted;
        report.wavesCompleted = counts.wavesCompleted;
        report.wavesFailed = counts.wavesFailed;
        report.enemiesSpawned = counts.enemiesSpawned;
        report.enemiesKilled = counts.enemiesKilled;
        report.enemiesEscaped = counts.enemiesEscaped;
    }
    if (const Coins::MoneyManager* money = Coins::MoneyManager::Instance()) {
        report.money = money->ExactValue();
    }
    return report;
}

std::string RunReport::ToJson() const {
    // Ordered keys keep two reports of the same seed byte-identical.
    nlohmann::ordered_json json;
    json["seed"] = seed;
    json["frames"] = frames;
    json["gameSeconds"] = gameSeconds;
    json["realSeconds"] = realSeconds;
    json["gameSceneLoaded"] = gameSceneLoaded;
    json["wave"] = wave;
    json["maxReachedWave"] = maxReachedWave;
    json["money"] = money;
    json["wavesStarted"] = wavesStarted;
    json["wavesCompleted"] = wavesCompleted;
    json["wavesFailed"] = wavesFailed;
    json["enemiesSpawned"] = enemiesSpawned;
    json["enemiesKilled"] = enemiesKilled;
    json["enemiesEscaped"] = enemiesEscaped;
    return json.dump(2) + "\n";
}

bool RunReport::Write(const std::string& path, std::string* error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        *error = "cannot write report " + path;
        return false;
    }
    out << ToJson();
    out.close();
    if (!out) {
        *error = "cannot write report " + path;
        return false;
    }
    return true;
}
