#include "RunReport.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"

RunReport RunReport::Collect(engine::Runtime& runtime, uint64_t seed, bool gameSceneLoaded) {
    RunReport report;
    const engine::Time& time = runtime.GetTime();
    report.seed = seed;
    report.frames = time.FrameCount();
    report.gameSeconds = time.ScaledTime();
    report.realSeconds = time.UnscaledTime();
    report.gameSceneLoaded = gameSceneLoaded;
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
