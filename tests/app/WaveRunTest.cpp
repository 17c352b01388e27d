// Headless runs of the real tierfall binary with no towers: every wave is lost, so the loop
// starts, fails and falls back on its own, and the report must agree with the saved store.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

int RunTierfall(const std::string& arguments) {
    const std::string command = std::string(TIERFALL_BINARY) + " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SaveDir {
public:
    const fs::path& Path() const { return dir_.Path(); }
    fs::path Store() const { return dir_.Path() / "prefs.sqlite3"; }

private:
    TempDir dir_{"tierfall-waves"};
};

// Runs statements on the save file; returns the first column of the last row, or "".
std::string Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
                return 0;
            },
            &result, nullptr);
    }
    sqlite3_close(db);
    return result;
}

std::string StoredValue(const fs::path& store, const std::string& key) {
    return Sql(store, "SELECT value FROM prefs WHERE key = '" + key + "'");
}

void CreateStore(const fs::path& store) {
    Sql(store,
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
        "('int','float','text')), value);");
}

// A save of a player at wave 12, made the way the game itself stores it.
void WriteSaveAtWave12(const fs::path& store) {
    CreateStore(store);
    Sql(store,
        "INSERT INTO prefs VALUES ('BuildCode', 'int', 1), ('Onboarding', 'int', 1),"
        "('PowerupOnboarding', 'int', 1), ('Wave', 'int', 12), ('MaxReachedWave', 'int', 12),"
        "('MaxReachedValue', 'text', '14.2169899833282');");
}

// A save of a player who has just finished the first play: only the reset and the onboarding
// are recorded, every wave counter is at its start.
void WriteSaveAfterTheFirstPlay(const fs::path& store) {
    CreateStore(store);
    Sql(store, "INSERT INTO prefs VALUES ('BuildCode', 'int', 1), ('Onboarding', 'int', 1);");
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs ten minutes on `save` with seed 7 and returns the report's text.
std::string RunTenMinutes(const SaveDir& save) {
    const fs::path report = save.Path() / "report.json";
    EXPECT_EQ(RunTierfall("run --seconds 600 --seed 7 --save-dir " + save.Path().string() +
                          " --report " + report.string()),
              0);
    return ReadFile(report);
}

}  // namespace

TEST(WaveRunTest, WithoutTowersWavesFailAndFallBackAndTheReportAgreesWithTheStore) {
    SaveDir save;
    WriteSaveAtWave12(save.Store());
    const nlohmann::json report = nlohmann::json::parse(RunTenMinutes(save));

    EXPECT_GT(report["wavesStarted"].get<int>(), 5);
    EXPECT_GE(report["wavesFailed"].get<int>(), report["wavesStarted"].get<int>() - 1)
        << "every wave but a last unfinished one is lost";
    EXPECT_EQ(report["wavesCompleted"].get<int>(), 0);
    EXPECT_GT(report["enemiesSpawned"].get<int>(), report["wavesStarted"].get<int>());
    EXPECT_EQ(report["enemiesKilled"].get<int>(), 0);
    EXPECT_EQ(report["wave"].get<int>(), 1) << "fallen back all the way";
    EXPECT_EQ(report["maxReachedWave"].get<int>(), 12) << "the best wave stays";
    // The failed view pauses the game after every lost wave.
    EXPECT_LT(report["gameSeconds"].get<double>(), report["realSeconds"].get<double>());

    EXPECT_EQ(StoredValue(save.Store(), "Wave"), std::to_string(report["wave"].get<int>()));
    EXPECT_EQ(StoredValue(save.Store(), "MaxReachedWave"),
              std::to_string(report["maxReachedWave"].get<int>()));
    EXPECT_EQ(StoredValue(save.Store(), "MaxReachedValue"), "14.2169899833282");
    EXPECT_EQ(std::stod(StoredValue(save.Store(), "Money")), report["money"].get<double>());
}

// Play from wave 1 stays there: a loss has nothing to fall back to, and no wave key is written
// until the wave changes.
TEST(WaveRunTest, APlayAtWaveOneLosesWithoutFallingBelowIt) {
    SaveDir save;
    WriteSaveAfterTheFirstPlay(save.Store());
    const nlohmann::json report = nlohmann::json::parse(RunTenMinutes(save));
    EXPECT_GT(report["wavesFailed"].get<int>(), 0);
    EXPECT_EQ(report["wave"].get<int>(), 1);
    EXPECT_EQ(report["maxReachedWave"].get<int>(), 1);
    EXPECT_EQ(StoredValue(save.Store(), "Wave"), "");
    EXPECT_EQ(std::stod(StoredValue(save.Store(), "Money")), report["money"].get<double>());
}

TEST(WaveRunTest, TwoRunsOfTheSameSeedWriteTheSameReport) {
    SaveDir first;
    SaveDir second;
    WriteSaveAtWave12(first.Store());
    WriteSaveAtWave12(second.Store());
    const std::string a = RunTenMinutes(first);
    const std::string b = RunTenMinutes(second);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}
