// The preference store of saved progress, kept in an SQLite file. The runtime owns it and calls
// EndFrame() once per frame: every change of a frame lands in one transaction, so a crash loses
// at most the frame in progress and never leaves a saved list half rewritten.
//
// The whole store is mirrored in memory: reads never reach SQLite, a write that leaves a value as
// it was writes nothing, and a frame commits only the keys it changed. When a commit fails (a
// full disk, a damaged or read-only file) the changes stay in the mirror, the game plays on with
// them, the player is told once, and the commit is tried again with a growing pause.
//
// Beside the file the store keeps a last good copy ("prefs.sqlite3.good"), written through
// SQLite's backup API at every open and every few minutes of play, and checked before it replaces
// the previous copy. A file found damaged at open is moved aside, never deleted, and the copy
// takes its place.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore : public PreferenceStore {
public:
    struct Options {
        // Frames of play between two last good copies: five minutes at 60 frames a second.
        long goodCopyFrames = 5 * 60 * 60;
        // The file may grow to this many pages at most (0: no bound); tests fill a "disk" with it.
        int maxPageCount = 0;
    };

    // Opens or creates the file. A damaged file is moved aside and the last good copy restored
    // (OpenNotice() says so). Returns nullptr and a one-line reason when the file cannot be used
    // (unreadable folder, a table of another layout, or held by another running game).
    static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string& error);
    static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string& error,
                                             const Options& options);

    // Where the last good copy of a save file lives.
    static std::string GoodCopyPath(const std::string& path);

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;
    // Commits what is pending, one last time.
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
    void ReserveKey(std::string_view key) override;
    std::vector<PreferenceEntry> AllEntries() override;
    void EndFrame() override;
    bool SaveNow() override;
    bool HasUnsavedChanges() const override { return !dirty_.empty() || wipePending_; }
    std::string_view PlayerNotice() const override;

    // What happened at open that the player must hear of (a damaged file moved aside and the copy
    // restored); empty when the file opened as it was.
    const std::string& OpenNotice() const { return openNotice_; }
    // Why changes are not being saved; empty while commits succeed.
    const std::string& FailureReason() const { return failureReason_; }
    // Writes the last good copy now; false (logged) when it could not be written.
    bool SaveGoodCopy();
    // Transactions that reached the file since the store opened.
    long Commits() const { return commits_; }

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    // One saved key as the file holds it. Entries are never erased: a deleted key is kept absent,
    // so that writing it again reuses its room.
    struct Entry {
        enum class Kind : unsigned char { Int, Float, Text, Unknown };
        const std::string* key = nullptr;  // the map's own, which stays where it is
        Kind kind = Kind::Unknown;
        int sqlType = 0;  // the SQL type of the stored value (SQLITE_INTEGER, ...)
        bool present = false;
        bool dirty = false;
        long long integer = 0;
        double real = 0.0;
        std::string text;
    };
    using Entries = std::map<std::string, Entry, std::less<>>;

    // How far an open got, and why it stopped.
    enum class OpenFailure { None, Damaged, Busy, Other };

    SqliteStore(sqlite3* db, std::string path, const Options& options, bool readOnly);
    static std::unique_ptr<SqliteStore> OpenFile(const std::string& path, const Options& options,
                                                 bool readOnly, OpenFailure& failure,
                                                 std::string& error);
    bool Prepare(OpenFailure& failure, std::string& error);
    bool LoadEntries(std::string& error);

    // Room every text entry keeps, more than the longest number text the game saves ("Money" at
    // its longest is 22 characters), so that a count growing a digit writes in place.
    static constexpr size_t kTextRoom = 32;

    const Entry* Find(std::string_view key) const;
    Entry& Touch(std::string_view key);
    void MarkDirty(Entry& entry);
    // Writes every dirty entry in one transaction; false (rolled back) when any step fails.
    bool Commit();
    void OnCommitFailed();
    void OnCommitSucceeded();
    void ReportMalformed(std::string_view key, std::string_view wanted);
    std::string DescribeError() const;

    sqlite3* db_;
    std::string path_;
    std::string folder_;
    std::string goodCopyPath_;
    std::string goodCopyTemporary_;
    std::string goodCopyJournal_;
    Options options_;
    Entries entries_;
    std::vector<Entry*> dirty_;
    bool wipePending_ = false;
    Statement upsert_;
    Statement deleteKey_;
    Statement deleteAll_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;

    long frame_ = 0;
    long commits_ = 0;
    long nextRetryFrame_ = 0;
    long retryPause_ = 0;
    long lastGoodCopyFrame_ = 0;
    bool changedSinceGoodCopy_ = false;
    bool readOnly_ = false;
    std::string failureReason_;
    std::string failureNotice_;
    std::string openNotice_;
};

}  // namespace engine
