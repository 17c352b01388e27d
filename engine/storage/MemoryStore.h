// A preference store held in memory, for unit tests and runs that must leave nothing behind.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/storage/PreferenceStore.h"

namespace engine {

class MemoryStore : public PreferenceStore {
public:
    int GetInt(std::string_view key, int defaultValue = 0) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<PreferenceEntry> AllEntries() override;
    // Setters have already changed the map, so there is nothing to commit, and the inherited
    // SaveNow answers true.
    void EndFrame() override {}

    size_t Size() const { return values_.size(); }

private:
    // std::less<> lets find take a string_view without building a string. Reordering the variant's
    // kinds would mislabel entries in AllEntries, which names them by index.
    std::map<std::string, std::variant<int, float, std::string>, std::less<>> values_;
};

}  // namespace engine
