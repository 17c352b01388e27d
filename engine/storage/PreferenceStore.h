// The key-value preference store of saved progress: ints, floats and texts with defaults on read,
// and delete-all. Writes made during a frame become durable together when the frame ends.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// One saved key as it stands in the store: its value of the kind it was written with, or nothing
// (std::monostate) when the stored value is not readable as its kind.
struct PreferenceEntry {
    using Value = std::variant<std::monostate, int, float, std::string>;
    std::string key;
    // "int", "float" or "text", as written.
    std::string kind;
    Value value;
};

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Makes room for a key that play will write, so that its first write (a sixth tower, a box
    // dropped) finds it ready and allocates nothing. The key stays absent until it is written;
    // a store without such room (the memory store) ignores it.
    virtual void ReserveKey(std::string_view /*key*/) {}
    // Every saved key, sorted by key (tools that check, export or restore a whole save).
    virtual std::vector<PreferenceEntry> AllEntries() = 0;

    // Commits the writes of the frame that is ending (one transaction per frame).
    virtual void EndFrame() = 0;

    // Commits what is pending now, without waiting for a pause between retries; false when some
    // change could not be saved.
    virtual bool SaveNow() {
        EndFrame();
        return !HasUnsavedChanges();
    }
    // True while some change lives only in memory because the store could not keep it.
    virtual bool HasUnsavedChanges() const { return false; }
    // A line for the player about their saved progress (it is not being saved, or it was restored
    // from a copy); empty when there is nothing to say. The window shows it on screen.
    virtual std::string_view PlayerNotice() const { return {}; }
};

}  // namespace engine
