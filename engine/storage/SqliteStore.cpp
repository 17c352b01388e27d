#include "engine/storage/SqliteStore.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/core/Runtime.h"

namespace engine {

namespace {

// A file whose table differs from this layout is refused, since every write to it would fail
// frame after frame.
constexpr const char* kTableLayout =
    "prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','text')), value)";

void Report(const std::string& text) {
    if (Runtime::HasCurrent()) {
        Runtime::Current().GetLog().Error(text);
    } else {
        std::fprintf(stderr, "error: %s\n", text.c_str());
    }
}

bool Execute(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message != nullptr ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Runs a statement that answers one text (a pragma, a schema query); empty when it has no row.
bool QueryText(sqlite3* db, const char* sql, std::string& answer, std::string& error) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        answer = text != nullptr ? text : "";
    } else if (rc == SQLITE_DONE) {
        answer.clear();
    } else {
        error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// Resets a statement when the read that uses it ends, so no statement stays mid-step.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;
    ~ResetOnExit() { sqlite3_reset(statement_); }

private:
    sqlite3_stmt* statement_;
};

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) {
        return {};
    }
    return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

}  // namespace

void SqliteStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = path + ": cannot open the save file: " +
                (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore(db));
    store->path_ = path;
    std::string reason;
    if (!store->Prepare(reason)) {
        if (sqlite3_errcode(db) == SQLITE_BUSY) {
            reason = "the save file is in use by another running game";
        }
        error = path + ": " + reason;
        return nullptr;
    }
    return store;
}

SqliteStore::SqliteStore(sqlite3* db) : db_(db) {}

SqliteStore::~SqliteStore() {
    EndFrame();
    select_.reset();
    upsert_.reset();
    deleteKey_.reset();
    deleteAll_.reset();
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    sqlite3_close(db_);
}

bool SqliteStore::Prepare(std::string& error) {
    // The exclusive lock is taken before WAL is switched on, so no shared-memory index is made and
    // a second game started on the same save folder is refused instead of interleaving its saves
    // with ours. Synchronous NORMAL keeps every commit atomic; after a power cut the last frames
    // may be missing, but a process crash loses only the frame in progress.
    std::string journal;
    if (!Execute(db_, "PRAGMA locking_mode = EXCLUSIVE", error) ||
        !QueryText(db_, "PRAGMA journal_mode = WAL", journal, error) ||
        !Execute(db_, "PRAGMA synchronous = NORMAL", error)) {
        return false;
    }
    if (journal != "wal") {
        error = "the save file cannot use a write-ahead log (journal mode " + journal + ")";
        return false;
    }
    if (!Execute(db_, "BEGIN EXCLUSIVE", error)) {
        return false;
    }
    const std::string create = std::string("CREATE TABLE IF NOT EXISTS ") + kTableLayout;
    // SQLite records the statement without its IF NOT EXISTS.
    const std::string expected = std::string("CREATE TABLE ") + kTableLayout;
    std::string tableSql;
    if (!Execute(db_, create.c_str(), error) ||
        !QueryText(db_, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                   tableSql, error) ||
        !Execute(db_, "COMMIT", error)) {
        return false;
    }
    if (tableSql != expected) {
        error = std::string("the prefs table has another layout than ") + kTableLayout;
        return false;
    }
    const struct {
        Statement* statement;
        const char* sql;
    } statements[] = {
        {&select_, "SELECT kind, value FROM prefs WHERE key = ?1"},
        // Replace rather than an upsert clause: the upsert opens a statement journal on every
        // write, which made a write ten times slower.
        {&upsert_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&deleteKey_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
        {&begin_, "BEGIN"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const auto& entry : statements) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        entry.statement->reset(statement);
    }
    return true;
}

bool SqliteStore::FindRow(std::string_view key) {
    sqlite3_stmt* statement = select_.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc != SQLITE_DONE) {
        ReportFailure("reading key \"" + std::string(key) + "\"");
    }
    return false;
}

int SqliteStore::GetInt(std::string_view key, int defaultValue) {
    ResetOnExit reset(select_.get());
    if (!FindRow(key)) {
        return defaultValue;
    }
    sqlite3_stmt* row = select_.get();
    if (ColumnText(row, 0) != "int" || sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
        ReportMalformed(key, "int");
        return defaultValue;
    }
    const sqlite3_int64 value = sqlite3_column_int64(row, 1);
    if (value < INT_MIN || value > INT_MAX) {
        ReportMalformed(key, "int");
        return defaultValue;
    }
    return static_cast<int>(value);
}

float SqliteStore::GetFloat(std::string_view key, float defaultValue) {
    ResetOnExit reset(select_.get());
    if (!FindRow(key)) {
        return defaultValue;
    }
    sqlite3_stmt* row = select_.get();
    // A whole number typed into the file by hand is still a number of this kind.
    const int type = sqlite3_column_type(row, 1);
    if (ColumnText(row, 0) != "float" || (type != SQLITE_FLOAT && type != SQLITE_INTEGER)) {
        ReportMalformed(key, "float");
        return defaultValue;
    }
    const double value = sqlite3_column_double(row, 1);
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
        ReportMalformed(key, "float");
        return defaultValue;
    }
    return static_cast<float>(value);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) {
    ResetOnExit reset(select_.get());
    if (!FindRow(key)) {
        return std::string(defaultValue);
    }
    sqlite3_stmt* row = select_.get();
    if (ColumnText(row, 0) != "text" || sqlite3_column_type(row, 1) != SQLITE_TEXT) {
        ReportMalformed(key, "text");
        return std::string(defaultValue);
    }
    return std::string(ColumnText(row, 1));
}

bool SqliteStore::HasKey(std::string_view key) {
    ResetOnExit reset(select_.get());
    return FindRow(key);
}

sqlite3_stmt* SqliteStore::StartUpsert(std::string_view key, const char* kind) {
    if (!BeginFrameWrite()) {
        return nullptr;
    }
    sqlite3_stmt* statement = upsert_.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, kind, -1, SQLITE_STATIC);
    return statement;
}

void SqliteStore::SetInt(std::string_view key, int value) {
    if (sqlite3_stmt* statement = StartUpsert(key, "int")) {
        sqlite3_bind_int(statement, 3, value);
        RunWrite(statement, key);
    }
}

void SqliteStore::SetFloat(std::string_view key, float value) {
    // SQLite keeps a NaN as NULL, which would read back as a malformed entry: keep the old value.
    if (std::isnan(value)) {
        Report(path_ + ": not saving key \"" + std::string(key) + "\": the value is not a number");
        return;
    }
    if (sqlite3_stmt* statement = StartUpsert(key, "float")) {
        sqlite3_bind_double(statement, 3, value);
        RunWrite(statement, key);
    }
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    if (sqlite3_stmt* statement = StartUpsert(key, "text")) {
        sqlite3_bind_text(statement, 3, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
        RunWrite(statement, key);
    }
}

void SqliteStore::DeleteKey(std::string_view key) {
    if (!BeginFrameWrite()) {
        return;
    }
    sqlite3_stmt* statement = deleteKey_.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    RunWrite(statement, key);
}

void SqliteStore::DeleteAll() {
    if (BeginFrameWrite()) {
        RunWrite(deleteAll_.get(), "(every key)");
    }
}

void SqliteStore::EndFrame() {
    if (!inFrameTransaction_) {
        return;
    }
    inFrameTransaction_ = false;
    ResetOnExit reset(commit_.get());
    if (sqlite3_step(commit_.get()) != SQLITE_DONE) {
        ReportFailure("saving the frame's changes");
        // A commit that failed may leave the transaction open; closing it keeps the next frame's
        // writes in a transaction of their own.
        if (sqlite3_get_autocommit(db_) == 0) {
            ResetOnExit resetRollback(rollback_.get());
            sqlite3_step(rollback_.get());
        }
    }
}

bool SqliteStore::BeginFrameWrite() {
    if (inFrameTransaction_) {
        return true;
    }
    ResetOnExit reset(begin_.get());
    if (sqlite3_step(begin_.get()) != SQLITE_DONE) {
        ReportFailure("starting the frame's changes");
        return false;
    }
    inFrameTransaction_ = true;
    return true;
}

void SqliteStore::RunWrite(sqlite3_stmt* statement, std::string_view key) {
    ResetOnExit reset(statement);
    if (sqlite3_step(statement) != SQLITE_DONE) {
        ReportFailure("writing key \"" + std::string(key) + "\"");
    }
}

void SqliteStore::ReportMalformed(std::string_view key, std::string_view wanted) {
    Report(path_ + ": saved key \"" + std::string(key) + "\" holds no valid " +
           std::string(wanted) + " value; the default is used");
}

void SqliteStore::ReportFailure(std::string_view what) {
    Report(path_ + ": " + std::string(what) + " failed: " + sqlite3_errmsg(db_));
}

}  // namespace engine
