/*
 * Checks the stored save, prints it as JSON or replaces it with such a copy. ToJson writes the
 * store's entries as key, kind and value, and FromJson reads them back and turns down a copy with
 * any faulty entry. Run tests the arguments, the folder, the copy's form and the game's rules
 * before it opens the store, so a copy refused on those grounds leaves the save alone. An import
 * then writes the old entries to a file beside the store, deletes them, sets the new ones and
 * commits with SaveNow.
 */
#include "app/cli/SaveCommand.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "app/ContentLocation.h"
#include "app/cli/Options.h"
#include "engine/storage/SaveLocation.h"
#include "engine/storage/SqliteStore.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SavedGameCheck.h"

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<engine::PreferenceEntry>;

// The name of the export format, and its version, in every exported file.
constexpr const char* kFormatKey = "tierfall save";
// FromJson accepts exactly this number. Raising it makes copies exported before the change
// unreadable, unless FromJson is taught to take them too.
constexpr int kFormatVersion = 1;

// The result must stay nonzero: Run returns it as the exit code, and FromJson writes `ok =
// !Fail(...)` to report a problem and mark the copy as bad in one step.
int Fail(std::ostream& err, const std::string& line) {
    err << "tierfall save: " << line << '\n';
    return 1;
}

// getenv answers null for a variable that is not set, and a string must not be built from null.
// Callers therefore cannot tell an unset variable from an empty one.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The ordered type keeps the members as they are added, so the format key comes first in the file;
// the plain json type would sort them by name.
nlohmann::ordered_json ToJson(const Entries& entries) {
    nlohmann::ordered_json json;
    json[kFormatKey] = kFormatVersion;
    // Made an array at once, so that a save without entries is exported as [] and still passes the
    // is_array test in FromJson.
    json["entries"] = nlohmann::ordered_json::array();
    for (const engine::PreferenceEntry& entry : entries) {
        nlohmann::ordered_json item;
        item["key"] = entry.key;
        // The kind travels with the value because a JSON number alone does not say whether it was
        // stored as an int or a float.
        item["kind"] = entry.kind;
        // A stored value the game cannot read is exported as null, which import refuses.
        std::visit(
            [&item](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    item["value"] = nullptr;
                } else {
                    // A float is widened to a double: 0.1f is written as 0.10000000149011612 and
                    // narrows back to the very same float on import.
                    item["value"] = value;
                }
            },
            entry.value);
        json["entries"].push_back(std::move(item));
    }
    return json;
}

// The entries of an exported file, or one line per reason it cannot be one.
std::optional<Entries> FromJson(const std::string& path, std::ostream& err) {
    std::ifstream file(path);
    if (!file) {
        Fail(err, path + ": cannot be read");
        return std::nullopt;
    }
    // The last argument turns exceptions off, so bad text gives a discarded value to test for
    // instead of a throw.
    const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    if (json.is_discarded()) {
        Fail(err, path + ": is not JSON");
        return std::nullopt;
    }
    // contains must come before each lookup, because reading a missing key from a const json
    // object is undefined. A version written as the text "1" does not equal the number and is
    // refused.
    if (!json.is_object() || !json.contains(kFormatKey) || json[kFormatKey] != kFormatVersion ||
        !json.contains("entries") || !json["entries"].is_array()) {
        Fail(err, path + ": is not a saved game exported by tierfall save export");
        return std::nullopt;
    }
    Entries entries;
    // A bad entry clears this and the loop goes on, so one attempt names the problems of all
    // entries and not just the first.
    bool ok = true;
    std::vector<std::string> keys;
    for (size_t i = 0; i < json["entries"].size(); ++i) {
        const nlohmann::json& item = json["entries"][i];
        const std::string where = path + ": entry " + std::to_string(i);
        if (!item.is_object() || !item.contains("key") || !item["key"].is_string() ||
            !item.contains("kind") || !item["kind"].is_string() || !item.contains("value")) {
            ok = !Fail(err, where + " needs a text \"key\", a text \"kind\" and a \"value\"");
            continue;
        }
        engine::PreferenceEntry entry{
            item["key"].get<std::string>(), item["kind"].get<std::string>(), {}};
        const nlohmann::json& value = item["value"];
        // The JSON library treats 3.0 as a floating-point number, so it is refused for kind "int".
        // Kind "float" accepts a whole 3 as well.
        if (entry.kind == "int" && value.is_number_integer() && value.get<long long>() >= INT_MIN &&
            value.get<long long>() <= INT_MAX) {
            entry.value = static_cast<int>(value.get<long long>());
        } else if (entry.kind == "float" && value.is_number() &&
                   std::isfinite(value.get<double>()) &&
                   std::fabs(value.get<double>()) <= 3.4028234663852886e38) {
            // The bound tested above keeps out a double such as 1e300, which no float can hold.
            entry.value = value.get<float>();
        } else if (entry.kind == "text" && value.is_string()) {
            entry.value = value.get<std::string>();
        } else {
            // Reached by a value that does not fit its kind, by a null and by a kind other than
            // the three above.
            ok = !Fail(err, where + " (\"" + entry.key + "\"): " + value.dump() +
                                " is not a value of kind \"" + entry.kind + "\"");
            continue;
        }
        // Only accepted entries are recorded in keys, so a malformed entry does not make a later
        // good one with the same key count as a repeat.
        if (std::find(keys.begin(), keys.end(), entry.key) != keys.end()) {
            ok = !Fail(err, where + ": \"" + entry.key + "\" is given twice");
            continue;
        }
        keys.push_back(entry.key);
        entries.push_back(std::move(entry));
    }
    // All or nothing: with a single bad entry the caller gets no list, never a partial one.
    return ok ? std::optional<Entries>(std::move(entries)) : std::nullopt;
}

// Local time as text for a file name: 20261226-031500.
std::string TimeText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // The text takes 15 characters and the closing null, so 32 leaves room.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Written whole to a temporary file and renamed over, so a copy is never half written.
bool WriteAtomically(const fs::path& path, const std::string& text, std::string& error) {
    // Placed in the same folder as the target, so the rename stays within one file system and can
    // replace the target in one step.
    const fs::path temporary = path.string() + ".partial";
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << text;
        // Writes are buffered, so a full disk may show only when they are pushed out. Without the
        // flush the test below could pass too early. A file that could not be opened fails the
        // same test.
        file.flush();
        if (!file) {
            error = temporary.string() + ": cannot be written";
            return false;
        }
    }
    std::error_code failure;
    fs::rename(temporary, path, failure);
    if (failure) {
        error = path.string() + ": cannot be written: " + failure.message();
        return false;
    }
    return true;
}

}  // namespace

std::string SaveCommand::Summary() const {
    return "check the saved game against the game's rules, export it as JSON or import such a "
           "copy (run it while the game is closed)";
}

void SaveCommand::Declare(CLI::App& command) {
    command
        .add_option("action", action_,
                    "check: one line per broken rule, exit 1 if any; export: print the save as "
                    "JSON; import FILE: replace the save with such a copy once it passes the "
                    "same checks, keeping the one it replaces beside it")
        ->required()
        ->check(CLI::IsMember({"check", "export", "import"}));
    // Optional to CLI11, because only import takes a file. Run enforces both sides: import without
    // one is refused, and so is a file given to another action.
    command.add_option("file", importFile_, "the JSON copy that import restores")
        ->type_name("FILE");
    options::SaveDir(command, saveDir_);
    options::Content(command, contentDir_);
}

int SaveCommand::Run(std::ostream& out, std::ostream& err) {
    const std::string& action = action_;
    if (action == "import" && importFile_.empty()) {
        return Fail(err, "import needs the FILE to restore (try tierfall save --help)");
    }
    if (action != "import" && !importFile_.empty()) {
        return Fail(err, "unexpected argument \"" + importFile_ + "\" (try tierfall save --help)");
    }
    const std::string& importFile = importFile_;
    const fs::path folder = engine::SaveLocation::ChooseFolder(
        saveDir_, Environment("XDG_DATA_HOME"), Environment("HOME"));
    if (folder.empty()) {
        return Fail(err, "no save folder: HOME is not set; give one with --save-dir DIR");
    }
    // The test below leaves import out, since an import may be what creates the first save.
    const fs::path storePath = folder / engine::SaveLocation::kFileName;
    // Looking at a save never makes one.
    if (action != "import" && !fs::exists(storePath)) {
        return Fail(err, storePath.string() + ": there is no saved game");
    }

    // Filled only for an import, so testing it further down is the same as testing the action.
    std::optional<Entries> imported;
    if (action == "import") {
        imported = FromJson(importFile, err);
        // FromJson has already printed its reasons, so no further line is added.
        if (!imported) {
            return 1;
        }
    }
    // Loaded for check and import, the two places that dereference it. An export needs no rules,
    // so it works even when the designer data cannot be found.
    std::optional<GameContent> content;
    if (action != "export") {
        engine::Result<fs::path> contentFolder = ContentLocation::Find(contentDir_);
        if (!contentFolder.Ok()) {
            return Fail(err, contentFolder.Error());
        }
        auto loaded = GameContent::Load(contentFolder.Value());
        if (!loaded.Ok()) {
            return Fail(err, loaded.Error());
        }
        content.emplace(std::move(loaded.Value()));
    }
    if (imported) {
        // Checked before the store is touched: a copy that breaks a rule changes nothing.
        const SaveCheck check = SavedGameCheck::Run(*imported, *content);
        for (const std::string& problem : check.Problems()) {
            err << importFile << ": " << problem << '\n';
        }
        if (!check.Ok()) {
            return Fail(err, importFile + " is not imported: " +
                                 std::to_string(check.Problems().size()) + " problems");
        }
        // Created only after the copy has passed, so a refused import does not leave a new folder
        // behind. A folder that already exists is no error.
        std::error_code failure;
        fs::create_directories(folder, failure);
        if (failure) {
            return Fail(err,
                        folder.string() + ": cannot create the save folder: " + failure.message());
        }
    }

    std::string error;
    std::unique_ptr<engine::SqliteStore> store =
        engine::SqliteStore::Open(storePath.string(), error);
    if (!store) {
        return Fail(err, error);
    }
    // Read before anything is changed. Export prints these, check tests them, and import keeps
    // them as the save it is about to replace.
    const Entries entries = store->AllEntries();
    if (action == "export") {
        out << ToJson(entries).dump(2) << '\n';
        return 0;
    }
    if (action == "check") {
        const SaveCheck check = SavedGameCheck::Run(entries, *content);
        // Broken rules are the result of a check and go to out. For an import they are complaints
        // and go to err.
        for (const std::string& problem : check.Problems()) {
            out << storePath.string() << ": " << problem << '\n';
        }
        if (!check.Ok()) {
            return 1;
        }
        out << storePath.string() << ": the saved game keeps every rule (" << entries.size()
            << " keys)\n";
        return 0;
    }

    // Import: the save being replaced is kept first, then the copy is written in one transaction.
    std::string kept;
    // An empty store has nothing to keep. kept then stays empty, and the messages below leave the
    // file out.
    if (!entries.empty()) {
        kept = storePath.string() + ".before-import-" + TimeText() + ".json";
        // Stops before DeleteAll, so the old save is not deleted until its copy is on disk.
        if (!WriteAtomically(kept, ToJson(entries).dump(2) + "\n", error)) {
            return Fail(err, error + "; nothing is imported");
        }
    }
    // Without this, keys that the copy lacks would survive and mix the old save with the new one.
    store->DeleteAll();
    for (const engine::PreferenceEntry& entry : *imported) {
        // One of the three types always matches, because FromJson sets a value in each entry that
        // it accepts.
        if (const int* i = std::get_if<int>(&entry.value)) {
            store->SetInt(entry.key, *i);
        } else if (const float* f = std::get_if<float>(&entry.value)) {
            store->SetFloat(entry.key, *f);
        } else if (const std::string* s = std::get_if<std::string>(&entry.value)) {
            store->SetString(entry.key, *s);
        }
    }
    // The results of the calls above are not looked at, so this answer decides whether the import
    // succeeded. On failure the message names the kept file, if there is one.
    if (!store->SaveNow()) {
        return Fail(err, storePath.string() + ": the import could not be saved" +
                             (kept.empty() ? "" : "; the save before it is in " + kept));
    }
    out << "imported " << imported->size() << " keys into " << storePath.string();
    if (!kept.empty()) {
        out << " (the save it replaced is kept in " << kept << ")";
    }
    out << '\n';
    return 0;
}
