// One tower look and its barrels: which barrel children of the body fire, with which bullet,
// at which phase of the fire period and with what share of the tier's damage. Designer data,
// one file per look in content/Towers/, loaded in file-name order by the tower roster; a tier
// takes the look of its own index, and tiers past the last look keep the last one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"

class BulletLibrary;
struct BulletSetup;
struct TowerLooks;

struct PointData {
    // Index of the barrel child under the tower's body.
    int pointID = 0;
    const BulletSetup* bullet = nullptr;
    float scale = 1.0f;
    // Fraction of the tier's damage dealt by one bullet of this barrel.
    double damage = 1.0;
    // Phase of this barrel within the fire period, as a fraction of it.
    float offset = 0.0f;
};

class TowerSetup {
public:
    int ID() const { return id_; }
    void SetID(int id) { id_ = id; }
    const std::vector<PointData>& BulletPoints() const { return bulletPoints; }

    std::vector<PointData> bulletPoints;
    // The file the look was read from, for messages.
    std::string fileName;
    // For the designers only: the barrels' damage fractions summed, as "{0}%".
    std::string totalDamage;

    // Every look of the folder, in file-name order, each with its ID set to its index. A folder
    // without looks, or a barrel naming an unknown bullet, is a content error.
    static engine::Result<std::vector<TowerSetup>> LoadAll(
        const std::filesystem::path& folder, const BulletLibrary& bullets);
    // Empty when the drawn looks match these one for one and every barrel named here is drawn;
    // else one line saying the first mismatch.
    static std::string CheckAgainst(const std::vector<TowerSetup>& setups, const TowerLooks& looks,
                                    const std::filesystem::path& folder);

private:
    int id_ = 0;
};
