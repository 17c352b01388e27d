/*
 * Indexes a snapshot of saved entries by key and answers typed lookups on it. Int, Float and Text
 * all go through Find, which compares the saved kind with the wanted one and turns a mismatch into
 * a line in the problem list, the same list the owners add to through Problem.
 */
#include "game/Systems/SaveCheck.h"

#include <algorithm>

SaveCheck::SaveCheck(std::vector<engine::PreferenceEntry> entries) {
    entries_.reserve(entries.size());
    for (engine::PreferenceEntry& entry : entries) {
        // Copied first, because the entry is moved into the map whole and Find still reads the key
        // inside it. If a key comes twice, emplace keeps the first entry.
        std::string key = entry.key;
        entries_.emplace(std::move(key), std::move(entry));
    }
}

// True for an entry of the wrong kind or with an unreadable value too, where the typed getters
// return nothing.
bool SaveCheck::Has(std::string_view key) const {
    return entries_.contains(std::string(key));
}

const engine::PreferenceEntry* SaveCheck::Find(std::string_view key, std::string_view kind) {
    auto found = entries_.find(std::string(key));
    if (found == entries_.end()) {
        return nullptr;
    }
    const engine::PreferenceEntry& entry = found->second;
    // An entry whose value could not be read holds monostate, while its kind still names what it
    // was saved as.
    const bool readable = !std::holds_alternative<std::monostate>(entry.value);
    if (entry.kind == kind && readable) {
        return &entry;
    }
    // A text entry "name" asked for as an int adds: "name" is saved as a text value, not an int.
    // Later lookups of that key add nothing, whatever kind they ask for.
    if (std::find(reported_.begin(), reported_.end(), entry.key) == reported_.end()) {
        reported_.push_back(entry.key);
        Problem("\"" + entry.key + "\" is saved as " +
                (readable ? "a " + entry.kind : "an unreadable " + entry.kind) + " value, not " +
                (kind == "int" ? "an " : "a ") + std::string(kind));
    }
    return nullptr;
}

std::optional<int> SaveCheck::Int(std::string_view key) {
    // Find matches the kind by name only; std::get throws if an "int" entry holds another type.
    const engine::PreferenceEntry* entry = Find(key, "int");
    return entry != nullptr ? std::optional<int>(std::get<int>(entry->value)) : std::nullopt;
}

std::optional<float> SaveCheck::Float(std::string_view key) {
    const engine::PreferenceEntry* entry = Find(key, "float");
    return entry != nullptr ? std::optional<float>(std::get<float>(entry->value)) : std::nullopt;
}

std::optional<std::string> SaveCheck::Text(std::string_view key) {
    const engine::PreferenceEntry* entry = Find(key, "text");
    return entry != nullptr ? std::optional<std::string>(std::get<std::string>(entry->value))
                            : std::nullopt;
}

void SaveCheck::Problem(std::string line) {
    problems_.push_back(std::move(line));
}
