/*
 * Keeps preferences in a sorted map from key to a variant of int, float or string, so a key has
 * one value of one kind at a time. Setters replace whatever the key held, whatever its kind, and
 * getters answer only when the kind matches. Changes are visible to the next read at once, with no
 * commit step.
 */
#include "engine/storage/MemoryStore.h"

namespace engine {

// A key read with the wrong kind answers its default, as the saved store does.
int MemoryStore::GetInt(std::string_view key, int defaultValue) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // get_if answers null on another kind instead of throwing, and nothing is converted: a key
        // set to 3.0f reads here as defaultValue, not 3.
        if (const int* v = std::get_if<int>(&it->second)) {
            return *v;
        }
    }
    return defaultValue;
}

float MemoryStore::GetFloat(std::string_view key, float defaultValue) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const float* v = std::get_if<float>(&it->second)) {
            return *v;
        }
    }
    return defaultValue;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const std::string* v = std::get_if<std::string>(&it->second)) {
            return *v;
        }
    }
    return std::string(defaultValue);
}

void MemoryStore::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
}
void MemoryStore::SetFloat(std::string_view key, float value) {
    values_[std::string(key)] = value;
}
void MemoryStore::SetString(std::string_view key, std::string_view value) {
    // A key written every frame (the money balance) keeps its string and reuses its room.
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else if (auto* text = std::get_if<std::string>(&it->second)) {
        text->assign(value);
    } else {
        // The key held a number, so there is no string to reuse and the variant changes kind.
        it->second = std::string(value);
    }
}

bool MemoryStore::HasKey(std::string_view key) {
    return values_.find(key) != values_.end();
}

void MemoryStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
    }
}

void MemoryStore::DeleteAll() {
    values_.clear();
}

std::vector<PreferenceEntry> MemoryStore::AllEntries() {
    // Indexed by value.index(), so the order must follow the alternatives of values_: 0 int, 1
    // float, 2 string.
    static constexpr const char* kKinds[] = {"int", "float", "text"};
    std::vector<PreferenceEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        PreferenceEntry entry{key, kKinds[value.index()], {}};
        // The entry's variant has an extra empty alternative and is another type, so the held
        // value is assigned through a visit.
        std::visit([&entry](const auto& held) { entry.value = held; }, value);
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace engine
