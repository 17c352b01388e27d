/*
 * Turns a folder of JSON files into the ordered list of tower looks, and compares such a list with
 * the looks that are drawn. Loading gathers and sorts the paths before it reads the first file,
 * and the first bad file ends it, so a caller gets every look or an error. Each barrel keeps the
 * raw pointer that the bullet library returned for its name, so the bullets must outlive the
 * looks. The comparison needs a finished list, as its messages use the file names set while
 * loading.
 */
#include "game/Tower/TowerSetup.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "engine/content/ContentReader.h"
#include "game/Bullet/BulletLibrary.h"
#include "game/Tools/ContentLimits.h"
#include "game/Tower/TowerLooks.h"

namespace {

using Loaded = engine::Result<std::vector<TowerSetup>>;

// The barrels' damage fractions summed, in percent: two barrels of 0.5 show "100%".
std::string TotalDamageText(const std::vector<PointData>& points) {
    // Without a precision, to_chars writes the shortest text that reads back as the same double:
    // 0.5 and 0.25 give "75%". That is at most 24 characters, so the buffer always has room.
    double total = 0.0;
    for (const PointData& point : points) {
        total += point.damage;
    }
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), total * 100.0);
    return std::string(buffer, result.ptr) + "%";
}

PointData ReadPoint(const engine::ContentObject& entry, const BulletLibrary& bullets) {
    PointData point;
    point.pointID = entry.ReadInt("pointID", {0, ContentLimits::kMaxBarrels - 1});
    const std::string bullet = entry.ReadText("bullet");
    point.scale = entry.ReadFloat("scale", {0.0f, ContentLimits::kMaxScale}, point.scale);
    point.damage = entry.ReadDouble("damage", engine::AtLeast(0.0), point.damage);
    // A phase of a whole period or more would wait past the period before its first shot.
    point.offset = entry.ReadFloat("offset", {0.0f, 1.0f}, point.offset);
    // The name is looked up only while the entry is good, so a broken entry is not also reported
    // for its bullet. A failed point is still returned, with a null bullet; LoadAll drops it when
    // it asks the reader.
    if (!entry.Failed()) {
        point.bullet = bullets.Find(bullet);
        if (point.bullet == nullptr) {
            entry.Fail("bullet", "names an unknown bullet \"" + bullet + "\"");
        }
    }
    return point;
}

}  // namespace

Loaded TowerSetup::LoadAll(const std::filesystem::path& folder, const BulletLibrary& bullets) {
    std::error_code error;
    // A directory is listed in no particular order, hence the sort below. It compares names as
    // text, so "10.json" comes before "2.json" unless the numbers are padded with zeros.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // A folder that cannot be opened gives an empty loop and sets the error. Tested before the
    // empty list, or a missing folder would be reported as one without looks.
    if (error) {
        return engine::Fail(folder.string() + ": cannot be read (" + error.message() + ")");
    }
    // The file names give the order of the looks, and so which tier has which.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
    if (files.empty()) {
        return engine::Fail(folder.string() + ": has no tower looks (*.json)");
    }

    std::vector<TowerSetup> setups;
    for (const std::filesystem::path& file : files) {
        engine::ContentReader reader = engine::ContentReader::Open(file);
        const engine::ContentObject root = reader.Root();
        TowerSetup setup;
        for (const engine::ContentObject& entry :
             root.ReadObjectArray("bulletPoints", {0, ContentLimits::kMaxBarrels})) {
            setup.bulletPoints.push_back(ReadPoint(entry, bullets));
        }
        // A look without barrels would make a tower that never fires.
        if (reader.Ok() && setup.bulletPoints.empty()) {
            root.Fail("bulletPoints", "must have at least one barrel");
        }
        if (!reader.Ok()) {
            return engine::Fail(reader.Error());
        }
        setup.fileName = file.filename().string();
        setup.totalDamage = TotalDamageText(setup.bulletPoints);
        // Taken before the push, so the size is the index this look is about to get: 0 for the
        // first file.
        setup.SetID(static_cast<int>(setups.size()));
        setups.push_back(std::move(setup));
    }
    return Loaded::Success(std::move(setups));
}

std::string TowerSetup::CheckAgainst(const std::vector<TowerSetup>& setups, const TowerLooks& looks,
                                     const std::filesystem::path& folder) {
    // The counts must match before the loop, which uses one index for both lists.
    if (setups.size() != looks.looks.size()) {
        return folder.string() + ": has " + std::to_string(setups.size()) +
               " looks but the tower looks draw " + std::to_string(looks.looks.size());
    }
    for (size_t i = 0; i < setups.size(); ++i) {
        const size_t drawn = looks.looks[i].barrels.size();
        for (const PointData& point : setups[i].BulletPoints()) {
            // With three barrels drawn, pointID 2 passes and 3 is reported. A negative number
            // would turn into a huge one in the cast and be reported too.
            if (static_cast<size_t>(point.pointID) >= drawn) {
                return (folder / setups[i].fileName).string() + ": pointID " +
                       std::to_string(point.pointID) + " names a barrel that look \"" +
                       looks.looks[i].name + "\" does not draw (it has " + std::to_string(drawn) +
                       ")";
            }
        }
    }
    return {};
}
