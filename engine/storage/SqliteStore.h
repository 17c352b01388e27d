// The preference store of saved progress, kept in an SQLite file. The runtime owns it and calls
// EndFrame() once per frame: every write of a frame lands in one transaction, so a crash loses at
// most the frame in progress and never leaves a saved list half rewritten.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore : public PreferenceStore {
public:
    // Opens or creates the file. Returns nullptr and a one-line reason when the file cannot be
    // used (not a database, unreadable folder, or held by another running game).
    static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string& error);

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;
    // Commits the frame in progress.
    ~SqliteStore() override;

    int GetInt(std::string_view key, int defaultValue = 0) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void EndFrame() override;

private:
    // A prepared statement, finalized with the store.
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    explicit SqliteStore(sqlite3* db);
    bool Prepare(std::string& error);

    // Steps the statement that looks the key up; true with a row ready when the key exists.
    bool FindRow(std::string_view key);
    // Opens the frame's transaction at its first write; false (logged) when that fails.
    bool BeginFrameWrite();
    // The insert-or-replace statement with key and kind bound, the value left to the caller;
    // nullptr when the frame's transaction could not be opened.
    sqlite3_stmt* StartUpsert(std::string_view key, const char* kind);
    void RunWrite(sqlite3_stmt* statement, std::string_view key);
    void ReportMalformed(std::string_view key, std::string_view wanted);
    void ReportFailure(std::string_view what);

    sqlite3* db_;
    std::string path_;
    Statement select_;
    Statement upsert_;
    Statement deleteKey_;
    Statement deleteAll_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    bool inFrameTransaction_ = false;
};

}  // namespace engine
