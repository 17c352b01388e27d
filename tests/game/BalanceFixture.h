// A small content folder for balance tests: settings/BalanceSettings.json with simple numbers,
// its TierChance and one shared enemy setup, written to a private temporary folder that is
// removed again. Tests change the JSON before Write() to produce the faults they check.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

// Builds a content folder that the balance loader accepts as it stands, so a test spoils just the
// value it is about. The constructor makes the folder and fills the three public JSON members; a
// test edits them, calls Write() and then loads from Root(). Edits made after Write() stay in
// memory until it is called again. The process id in the folder name keeps parallel test processes
// apart, but two live fixtures with one name in one process would share a folder.
class BalanceFixture {
public:
    explicit BalanceFixture(const std::string& name)
        : root_(std::filesystem::temp_directory_path() /
                ("tierfall_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_ / "settings");
        balance = nlohmann::json::parse(R"({
            "normalLoseFrom": 1, "normalLoseTo": 3, "bossLoseFrom": 2, "bossLoseTo": 4,
            "loseLerpTargetWave": 10, "startMoney": 20, "cycleLength": 2, "chaosFullAtWave": 3,
            "startEnemyCountFrom": 4, "startEnemyCountTo": 6,
            "chaosEnemyCountFrom": 10, "chaosEnemyCountTo": 12,
            "bossSpawnMargin": [0.5, 0.5],
            "healthMultiplier": [[1, 2]], "valueMultiplier": [[1, 1.5]],
            "slotBasePrice": 50, "slotPriceMultiplier": [[0, 2]],
            "baseDamage": 25, "damageMultiplier": 1.25, "towerPriceRatio": 3, "tierStep": 2,
            "tierChance": "Chance.json",
            "baseTimeLength": 1, "timeLengthStep": 0.02, "minimumTimeLength": 0,
            "basicEnemyStats": {"health": 10, "value": 1, "speed": 2, "bossType": 0, "setup": "Setup.json"},
            "basicEnemyList": [{"unlockWave": 1, "skinName": "basic_green"}],
            "smallEnemyStats": {"health": 5, "value": 0.5, "speed": 3, "bossType": 0, "setup": "Setup.json"},
            "smallSpawnChance": 10,
            "smallEnemyList": [{"unlockWave": 2, "skinName": "small_red"}],
            "bossList": [{"health": 100, "value": 10, "speed": 1, "bossType": 1, "setup": "Setup.json"}],
            "hazmatCloneStats": {"health": 20, "value": 2, "speed": 2, "bossType": 0, "setup": "Setup.json"}
        })");
        // The two chances add up to 100, which the load test expects to read back as "100%".
        chance = nlohmann::json::parse(R"({"probability": [80, 20], "startAtWave": 2})");
        setup = nlohmann::json::parse(R"({"defaultSkinName": "basic_green", "bodyScale": [1, 1],
            "hitPoint": [0, 0.25], "healthbarPosition": [0, 1], "healthbarScale": [1, 1],
            "spawnSound": "enemy_spawn"})");
    }
    ~BalanceFixture() { std::filesystem::remove_all(root_); }
    // A copy would hold the same path, and whichever object died first would delete the folder
    // under the other.
    BalanceFixture(const BalanceFixture&) = delete;
    BalanceFixture& operator=(const BalanceFixture&) = delete;

    nlohmann::json balance;
    nlohmann::json chance;
    nlohmann::json setup;

    // The content folder (holding settings/).
    const std::filesystem::path& Root() const { return root_; }
    // Gives the path as text, since load errors begin with it. The file need not exist: a test
    // also asks for the path of a missing one.
    std::string SettingsFile(const std::string& name) const {
        return (root_ / "settings" / name).string();
    }

    void Write() const {
        WriteText("BalanceSettings.json", balance.dump(2));
        WriteText("Chance.json", chance.dump(2));
        WriteText("Setup.json", setup.dump(2));
    }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before a load reads it.
    void WriteText(const std::string& name, const std::string& text) const {
        std::ofstream(root_ / "settings" / name) << text;
    }

private:
    std::filesystem::path root_;
};
