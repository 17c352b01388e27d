#include "engine/storage/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Runtime.h"
#include "engine/storage/SqliteMemory.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// A file whose table differs from this layout is refused, since every write to it would fail
// frame after frame.
constexpr const char* kTableLayout =
    "prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','text')), value)";

// A failed commit is tried again after a second of play, then after twice as long each time, up
// to a minute: a disk that frees up is used again soon, one that stays full costs little.
constexpr long kFirstRetryFrames = 60;
constexpr long kLongestRetryFrames = 64 * 60;
// How long the window shows that the file was restored from its copy: 15 s at 60 frames a second.
constexpr long kOpenNoticeFrames = 15 * 60;

constexpr const char* kNotSaving = "progress is not being saved: ";

void Report(const std::string& text) {
    if (Runtime::HasCurrent()) {
        Runtime::Current().GetLog().Error(text);
    } else {
        std::fprintf(stderr, "error: %s\n", text.c_str());
    }
}

void ReportInfo(const std::string& text) {
    if (Runtime::HasCurrent()) {
        Runtime::Current().GetLog().Info(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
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

// Resets a statement when the step that uses it ends, so no statement stays mid-step.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

private:
    sqlite3_stmt* statement_;
};

bool StepDone(sqlite3_stmt* statement) {
    ResetOnExit reset(statement);
    return sqlite3_step(statement) == SQLITE_DONE;
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) {
        return {};
    }
    return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

// The player's words for why the file cannot be written.
std::string Describe(int code, const std::string& message) {
    switch (code & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
            return "the save file is read-only";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return "the save file is damaged";
        case SQLITE_IOERR:
            return "the disk reported an error (" + message + ")";
        default:
            return message;
    }
}

bool IsDamage(int code) {
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

bool IsBusy(int code) {
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// Flushes a file or folder to the disk; a rename is durable once its folder is.
void SyncPath(const std::string& path, bool folder) {
    const int fd = ::open(path.c_str(), folder ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string FolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Why an existing file, or the folder that must take its log beside it, cannot be written; empty
// when both can.
std::string ReadOnlyReason(const std::string& path) {
    if (::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)) {
        return "the save file is read-only";
    }
    if (::access(FolderOf(path).c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)) {
        return "the save folder is read-only";
    }
    return {};
}

std::string LocalTimeText(std::time_t when, const char* format) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789abcdef";
            uri += '%';
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// Renames without replacing anything already there; false with errno set otherwise.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without the flag: a hard link fails on an existing name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    return ::unlink(from.c_str()) == 0;
}

// Moves a damaged file and its log to "<file>.damaged-<time>", numbered when that name is taken:
// nothing the player had is deleted or overwritten.
bool MoveAside(const std::string& path, std::string& movedTo, std::string& error) {
    const std::string base =
        path + ".damaged-" + LocalTimeText(std::time(nullptr), "%Y%m%d-%H%M%S");
    for (int attempt = 0; attempt < 1000; ++attempt) {
        movedTo = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        if (RenameNoReplace(path, movedTo)) {
            for (const char* companion : {"-wal", "-journal"}) {
                if (fs::exists(path + companion)) {
                    RenameNoReplace(path + companion, movedTo + companion);
                }
            }
            SyncPath(FolderOf(path), true);
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    error = path + ": the save file is damaged and cannot be moved aside: " +
            std::error_code(errno, std::generic_category()).message();
    return false;
}

// True when the file opens as a database that passes SQLite's quick check.
bool PassesQuickCheck(const std::string& path) {
    sqlite3* db = nullptr;
    bool good = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        std::string answer;
        std::string error;
        good = QueryText(db, "PRAGMA quick_check", answer, error) && answer == "ok";
    }
    sqlite3_close(db);
    return good;
}

// Puts the last good copy in the damaged file's place (a whole copy first, then a rename); the
// time the copy was written comes back in `copiedAt`.
bool RestoreGoodCopy(const std::string& path, std::string& copiedAt) {
    const std::string copy = SqliteStore::GoodCopyPath(path);
    std::error_code failure;
    if (!fs::exists(copy, failure) || !PassesQuickCheck(copy)) {
        return false;
    }
    const std::string temporary = path + ".restoring";
    fs::copy_file(copy, temporary, fs::copy_options::overwrite_existing, failure);
    if (failure) {
        return false;
    }
    SyncPath(temporary, false);
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        return false;
    }
    SyncPath(FolderOf(path), true);
    struct stat written {};
    if (::stat(copy.c_str(), &written) == 0) {
        copiedAt = LocalTimeText(written.st_mtime, "%Y-%m-%d %H:%M");
    }
    return true;
}

}  // namespace

void SqliteStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

std::string SqliteStore::GoodCopyPath(const std::string& path) {
    return path + ".good";
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string& error) {
    return Open(path, error, Options{});
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string& error,
                                               const Options& options) {
    SqliteMemory::Install();
    std::error_code ignored;
    const bool exists = fs::exists(path, ignored);
    const std::string readOnlyReason = exists ? ReadOnlyReason(path) : std::string();
    const bool readOnly = !readOnlyReason.empty();
    OpenFailure failure = OpenFailure::None;
    std::unique_ptr<SqliteStore> store = OpenFile(path, options, readOnly, failure, error);
    if (store != nullptr) {
        if (readOnly) {
            // Played from as it is; nothing the game changes can be kept.
            store->failureReason_ = readOnlyReason;
            store->failureNotice_ = kNotSaving + readOnlyReason;
            Report(path + ": " + store->failureNotice_);
        } else {
            store->SaveGoodCopy();
        }
        return store;
    }
    if (failure != OpenFailure::Damaged) {
        return nullptr;
    }
    if (readOnly) {
        error = path + ": the save file is damaged, and " + readOnlyReason +
                " so it cannot be replaced by its last good copy";
        return nullptr;
    }
    // Damaged: keep it aside for the player, never play a new game over it in silence.
    std::string movedTo;
    if (!MoveAside(path, movedTo, error)) {
        return nullptr;
    }
    std::string copiedAt;
    const bool restored = RestoreGoodCopy(path, copiedAt);
    store = OpenFile(path, options, false, failure, error);
    if (store == nullptr) {
        return nullptr;
    }
    const std::string movedName = fs::path(movedTo).filename().string();
    store->openNotice_ = restored
                             ? "The save file was damaged: it was moved to " + movedName +
                                   " and the last good copy" +
                                   (copiedAt.empty() ? std::string() : ", from " + copiedAt + ",") +
                                   " was restored."
                             : "The save file was damaged: it was moved to " + movedName +
                                   "; there was no good copy, so a new game starts.";
    store->SaveGoodCopy();
    return store;
}

std::unique_ptr<SqliteStore> SqliteStore::OpenFile(const std::string& path, const Options& options,
                                                   bool readOnly, OpenFailure& failure,
                                                   std::string& error) {
    sqlite3* db = nullptr;
    // A file that cannot be written cannot hold the log's index either: it is read as immutable,
    // which SQLite reads without one (frames of a log left by a crash are then not seen).
    const std::string name = readOnly ? ImmutableUri(path) : path;
    const int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                               : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = path + ": cannot open the save file: " +
                (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        failure = OpenFailure::Other;
        return nullptr;
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore(db, path, options, readOnly));
    std::string reason;
    if (!store->Prepare(failure, reason)) {
        error = path + ": " + reason;
        return nullptr;
    }
    return store;
}

SqliteStore::SqliteStore(sqlite3* db, std::string path, const Options& options, bool readOnly)
    : db_(db),
      path_(std::move(path)),
      folder_(FolderOf(path_)),
      goodCopyPath_(GoodCopyPath(path_)),
      goodCopyTemporary_(goodCopyPath_ + ".tmp"),
      goodCopyJournal_(goodCopyTemporary_ + "-journal"),
      options_(options),
      readOnly_(readOnly) {
    // Room for every key changing in one frame without the list growing mid-play.
    dirty_.reserve(256);
}

SqliteStore::~SqliteStore() {
    if (!SaveNow()) {
        Report(path_ + ": " + kNotSaving + failureReason_ + "; " + std::to_string(dirty_.size()) +
               " changed keys are lost");
    }
    upsert_.reset();
    deleteKey_.reset();
    deleteAll_.reset();
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    sqlite3_close(db_);
}

bool SqliteStore::Prepare(OpenFailure& failure, std::string& error) {
    auto fail = [&] {
        const int code = sqlite3_errcode(db_);
        if (IsBusy(code)) {
            failure = OpenFailure::Busy;
            error = "the save file is in use by another running game";
        } else if (IsDamage(code)) {
            failure = OpenFailure::Damaged;
            error = "the save file is damaged (" + error + ")";
        } else {
            failure = OpenFailure::Other;
        }
        return false;
    };
    // The exclusive lock is taken before WAL is switched on, so no shared-memory index is made and
    // a second game started on the same save folder is refused instead of interleaving its saves
    // with ours. Synchronous NORMAL keeps every commit atomic; after a power cut the last frames
    // may be missing, but a process crash loses only the frame in progress.
    if (!Execute(db_, "PRAGMA locking_mode = EXCLUSIVE", error)) {
        return fail();
    }
    if (!readOnly_) {
        std::string journal;
        if (!QueryText(db_, "PRAGMA journal_mode = WAL", journal, error) ||
            !Execute(db_, "PRAGMA synchronous = NORMAL", error)) {
            return fail();
        }
        if (journal != "wal") {
            failure = OpenFailure::Other;
            error = "the save file cannot use a write-ahead log (journal mode " + journal + ")";
            return false;
        }
    }
    if (options_.maxPageCount > 0) {
        const std::string limit =
            "PRAGMA max_page_count = " + std::to_string(options_.maxPageCount);
        if (!Execute(db_, limit.c_str(), error)) {
            return fail();
        }
    }
    std::string check;
    if (!QueryText(db_, "PRAGMA quick_check", check, error)) {
        return fail();
    }
    if (check != "ok") {
        failure = OpenFailure::Damaged;
        error = "the save file is damaged (" + check + ")";
        return false;
    }
    const std::string create = std::string("CREATE TABLE IF NOT EXISTS ") + kTableLayout;
    if (!readOnly_ && (!Execute(db_, "BEGIN EXCLUSIVE", error) ||
                       !Execute(db_, create.c_str(), error) || !Execute(db_, "COMMIT", error))) {
        return fail();
    }
    // SQLite records the statement without its IF NOT EXISTS.
    const std::string expected = std::string("CREATE TABLE ") + kTableLayout;
    std::string tableSql;
    if (!QueryText(db_, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                   tableSql, error)) {
        return fail();
    }
    // A read-only file without the table holds no progress yet: it reads as empty.
    if (tableSql != expected && !(readOnly_ && tableSql.empty())) {
        failure = OpenFailure::Other;
        error = std::string("the prefs table has another layout than ") + kTableLayout;
        return false;
    }
    if (!tableSql.empty() && !LoadEntries(error)) {
        return fail();
    }
    const struct {
        Statement* statement;
        const char* sql;
    } statements[] = {
        // Replace rather than an upsert clause: the upsert opens a statement journal on every
        // write, which made a write ten times slower.
        {&upsert_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&deleteKey_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
        {&begin_, "BEGIN"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    if (readOnly_ && tableSql.empty()) {
        return true;
    }
    for (const auto& entry : statements) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return fail();
        }
        entry.statement->reset(statement);
    }
    return true;
}

bool SqliteStore::LoadEntries(std::string& error) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &statement, nullptr) !=
        SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    Statement owned(statement);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        auto& [key, entry] = *entries_.try_emplace(std::string(ColumnText(statement, 0))).first;
        entry.key = &key;
        const std::string_view kind = ColumnText(statement, 1);
        entry.kind = kind == "int"     ? Entry::Kind::Int
                     : kind == "float" ? Entry::Kind::Float
                     : kind == "text"  ? Entry::Kind::Text
                                       : Entry::Kind::Unknown;
        entry.sqlType = sqlite3_column_type(statement, 2);
        entry.integer = sqlite3_column_int64(statement, 2);
        entry.real = sqlite3_column_double(statement, 2);
        if (entry.sqlType == SQLITE_TEXT) {
            entry.text.reserve(kTextRoom);
            entry.text = ColumnText(statement, 2);
        }
        entry.present = true;
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

const SqliteStore::Entry* SqliteStore::Find(std::string_view key) const {
    const auto it = entries_.find(key);
    return it != entries_.end() && it->second.present ? &it->second : nullptr;
}

SqliteStore::Entry& SqliteStore::Touch(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(std::string(key), Entry{}).first;
        it->second.key = &it->first;
        // An entry is listed dirty at most once, so room for every entry is room for any frame.
        dirty_.reserve(entries_.size());
    }
    return it->second;
}

void SqliteStore::ReserveKey(std::string_view key) {
    // The text room too: a key first written in play may hold a text (a price).
    Touch(key).text.reserve(kTextRoom);
}

void SqliteStore::MarkDirty(Entry& entry) {
    if (!entry.dirty) {
        entry.dirty = true;
        dirty_.push_back(&entry);
    }
}

int SqliteStore::GetInt(std::string_view key, int defaultValue) {
    const Entry* entry = Find(key);
    if (entry == nullptr) {
        return defaultValue;
    }
    if (entry->kind != Entry::Kind::Int || entry->sqlType != SQLITE_INTEGER ||
        entry->integer < INT_MIN || entry->integer > INT_MAX) {
        ReportMalformed(key, "int");
        return defaultValue;
    }
    return static_cast<int>(entry->integer);
}

float SqliteStore::GetFloat(std::string_view key, float defaultValue) {
    const Entry* entry = Find(key);
    if (entry == nullptr) {
        return defaultValue;
    }
    // A whole number typed into the file by hand is still a number of this kind.
    const bool number = entry->sqlType == SQLITE_FLOAT || entry->sqlType == SQLITE_INTEGER;
    const double value =
        entry->sqlType == SQLITE_INTEGER ? static_cast<double>(entry->integer) : entry->real;
    if (entry->kind != Entry::Kind::Float || !number ||
        (std::isfinite(value) && std::fabs(value) > FLT_MAX)) {
        ReportMalformed(key, "float");
        return defaultValue;
    }
    return static_cast<float>(value);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) {
    const Entry* entry = Find(key);
    if (entry == nullptr) {
        return std::string(defaultValue);
    }
    if (entry->kind != Entry::Kind::Text || entry->sqlType != SQLITE_TEXT) {
        ReportMalformed(key, "text");
        return std::string(defaultValue);
    }
    return entry->text;
}

bool SqliteStore::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void SqliteStore::SetInt(std::string_view key, int value) {
    Entry& entry = Touch(key);
    if (entry.present && entry.kind == Entry::Kind::Int && entry.sqlType == SQLITE_INTEGER &&
        entry.integer == value) {
        return;
    }
    entry.kind = Entry::Kind::Int;
    entry.sqlType = SQLITE_INTEGER;
    entry.integer = value;
    entry.present = true;
    MarkDirty(entry);
}

void SqliteStore::SetFloat(std::string_view key, float value) {
    // SQLite keeps a NaN as NULL, which would read back as a malformed entry: keep the old value.
    if (std::isnan(value)) {
        Report(path_ + ": not saving key \"" + std::string(key) + "\": the value is not a number");
        return;
    }
    Entry& entry = Touch(key);
    const double real = value;
    // Compared bit for bit, so that a change of sign on zero is kept too.
    if (entry.present && entry.kind == Entry::Kind::Float && entry.sqlType == SQLITE_FLOAT &&
        std::signbit(entry.real) == std::signbit(real) && entry.real == real) {
        return;
    }
    entry.kind = Entry::Kind::Float;
    entry.sqlType = SQLITE_FLOAT;
    entry.real = real;
    entry.present = true;
    MarkDirty(entry);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    Entry& entry = Touch(key);
    if (entry.present && entry.kind == Entry::Kind::Text && entry.sqlType == SQLITE_TEXT &&
        entry.text == value) {
        return;
    }
    entry.kind = Entry::Kind::Text;
    entry.sqlType = SQLITE_TEXT;
    entry.text.reserve(kTextRoom);
    entry.text.assign(value);
    entry.present = true;
    MarkDirty(entry);
}

void SqliteStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.present) {
        return;
    }
    it->second.present = false;
    MarkDirty(it->second);
}

void SqliteStore::DeleteAll() {
    for (auto& [key, entry] : entries_) {
        entry.present = false;
    }
    wipePending_ = true;
}

// Every key as the game would read it (the frame's changes included), by the rules of GetInt,
// GetFloat and GetString, so a value the game could not read shows as one without a value.
std::vector<PreferenceEntry> SqliteStore::AllEntries() {
    std::vector<PreferenceEntry> all;
    for (const auto& [key, entry] : entries_) {
        if (!entry.present) {
            continue;
        }
        PreferenceEntry out{key, "", {}};
        switch (entry.kind) {
            case Entry::Kind::Int:
                out.kind = "int";
                if (entry.sqlType == SQLITE_INTEGER && entry.integer >= INT_MIN &&
                    entry.integer <= INT_MAX) {
                    out.value = static_cast<int>(entry.integer);
                }
                break;
            case Entry::Kind::Float: {
                out.kind = "float";
                const double value = entry.sqlType == SQLITE_INTEGER
                                         ? static_cast<double>(entry.integer)
                                         : entry.real;
                if ((entry.sqlType == SQLITE_FLOAT || entry.sqlType == SQLITE_INTEGER) &&
                    (!std::isfinite(value) || std::fabs(value) <= FLT_MAX)) {
                    out.value = static_cast<float>(value);
                }
                break;
            }
            case Entry::Kind::Text:
                out.kind = "text";
                if (entry.sqlType == SQLITE_TEXT) {
                    out.value = entry.text;
                }
                break;
            case Entry::Kind::Unknown:
                out.kind = "unknown";
                break;
        }
        all.push_back(std::move(out));
    }
    return all;
}

void SqliteStore::EndFrame() {
    ++frame_;
    if (HasUnsavedChanges() && frame_ >= nextRetryFrame_) {
        if (readOnly_) {
            // Nothing to try: the connection cannot write, and the player has been told.
            nextRetryFrame_ = LONG_MAX;
        } else if (Commit()) {
            OnCommitSucceeded();
        } else {
            OnCommitFailed();
        }
    }
    if (changedSinceGoodCopy_ && !HasUnsavedChanges() &&
        frame_ - lastGoodCopyFrame_ >= options_.goodCopyFrames) {
        SaveGoodCopy();
    }
}

bool SqliteStore::SaveNow() {
    if (HasUnsavedChanges() && !readOnly_) {
        if (Commit()) {
            OnCommitSucceeded();
        } else {
            OnCommitFailed();
        }
    }
    return !HasUnsavedChanges();
}

bool SqliteStore::Commit() {
    bool ok = StepDone(begin_.get());
    if (ok && wipePending_) {
        ok = StepDone(deleteAll_.get());
    }
    // Keys in the map keep their place, so SQLite may read them where they are until the reset.
    for (size_t i = 0; ok && i < dirty_.size(); ++i) {
        const Entry& entry = *dirty_[i];
        const std::string& key = *entry.key;
        const int keyBytes = static_cast<int>(key.size());
        if (!entry.present) {
            sqlite3_stmt* statement = deleteKey_.get();
            sqlite3_bind_text(statement, 1, key.data(), keyBytes, SQLITE_STATIC);
            ok = StepDone(statement);
            continue;
        }
        sqlite3_stmt* statement = upsert_.get();
        sqlite3_bind_text(statement, 1, key.data(), keyBytes, SQLITE_STATIC);
        switch (entry.kind) {
            case Entry::Kind::Int:
                sqlite3_bind_text(statement, 2, "int", 3, SQLITE_STATIC);
                sqlite3_bind_int64(statement, 3, entry.integer);
                break;
            case Entry::Kind::Float:
                sqlite3_bind_text(statement, 2, "float", 5, SQLITE_STATIC);
                sqlite3_bind_double(statement, 3, entry.real);
                break;
            default:
                sqlite3_bind_text(statement, 2, "text", 4, SQLITE_STATIC);
                sqlite3_bind_text(statement, 3, entry.text.data(),
                                  static_cast<int>(entry.text.size()), SQLITE_STATIC);
                break;
        }
        ok = StepDone(statement);
    }
    if (ok) {
        ok = StepDone(commit_.get());
    }
    if (!ok) {
        const int code = sqlite3_extended_errcode(db_);
        const std::string reason = Describe(code, sqlite3_errmsg(db_));
        // A failed step or commit may leave the transaction open; closing it lets the next try
        // start a transaction of its own.
        if (sqlite3_get_autocommit(db_) == 0) {
            StepDone(rollback_.get());
        }
        if (failureReason_.empty()) {
            failureReason_ = reason;
        }
    }
    return ok;
}

void SqliteStore::OnCommitFailed() {
    if (failureNotice_.empty()) {
        failureNotice_ = kNotSaving + failureReason_;
        Report(path_ + ": " + failureNotice_);
        retryPause_ = kFirstRetryFrames;
    } else {
        retryPause_ = std::min(retryPause_ * 2, kLongestRetryFrames);
    }
    nextRetryFrame_ = frame_ + retryPause_;
}

void SqliteStore::OnCommitSucceeded() {
    if (!failureNotice_.empty()) {
        ReportInfo(path_ + ": progress is being saved again");
    }
    ++commits_;
    failureReason_.clear();
    failureNotice_.clear();
    retryPause_ = 0;
    nextRetryFrame_ = 0;
    for (Entry* entry : dirty_) {
        entry->dirty = false;
    }
    dirty_.clear();
    wipePending_ = false;
    changedSinceGoodCopy_ = true;
}

std::string_view SqliteStore::PlayerNotice() const {
    if (!failureNotice_.empty()) {
        return failureNotice_;
    }
    if (!openNotice_.empty() && frame_ < kOpenNoticeFrames) {
        return openNotice_;
    }
    return {};
}

bool SqliteStore::SaveGoodCopy() {
    if (readOnly_ || HasUnsavedChanges()) {
        return false;
    }
    // The names were made at open, so that a copy in the middle of play allocates nothing.
    const std::string& copy = goodCopyPath_;
    const std::string& temporary = goodCopyTemporary_;
    ::unlink(temporary.c_str());
    ::unlink(goodCopyJournal_.c_str());
    sqlite3* destination = nullptr;
    bool ok = sqlite3_open_v2(temporary.c_str(), &destination,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    std::string error;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(destination, "main", db_, "main");
        ok = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
        // The copy stands alone: a plain rollback journal, and checked before it is trusted.
        std::string answer;
        ok = ok && QueryText(destination, "PRAGMA journal_mode = DELETE", answer, error) &&
             QueryText(destination, "PRAGMA quick_check", answer, error) && answer == "ok";
        if (!ok && error.empty()) {
            error = sqlite3_errmsg(destination);
        }
    } else {
        error = sqlite3_errmsg(destination);
    }
    sqlite3_close(destination);
    if (ok) {
        SyncPath(temporary, false);
        ok = std::rename(temporary.c_str(), copy.c_str()) == 0;
        if (!ok) {
            error = std::error_code(errno, std::generic_category()).message();
        }
        SyncPath(folder_, true);
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        Report(copy + ": the last good copy of the saves could not be written: " + error);
        return false;
    }
    lastGoodCopyFrame_ = frame_;
    changedSinceGoodCopy_ = false;
    return true;
}

void SqliteStore::ReportMalformed(std::string_view key, std::string_view wanted) {
    Report(path_ + ": saved key \"" + std::string(key) + "\" holds no valid " +
           std::string(wanted) + " value; the default is used");
}

}  // namespace engine
