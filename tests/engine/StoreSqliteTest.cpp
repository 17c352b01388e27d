/*
 * Drives the SQLite preference store against real files and checks both what the store answers and
 * what the file holds. Most of the work follows one path: write through a store, end the frame or
 * destroy the store, then open the file again or query it with a separate connection. The
 * fixture's runtime collects the log, so a test can tell a silent default from a reported fault.
 * Crashes and missing permissions are played out in forked children, which leave through _exit and
 * report to the parent by exit code.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/storage/SqliteStore.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, and a runtime whose log the tests read.
class StoreSqliteTest : public ::testing::Test {
protected:
    // Done in the constructor rather than in SetUp, so a derived fixture can override SetUp
    // without calling a base version and still find the path ready.
    StoreSqliteTest() {
        runtime_.emplace(Options());
        path_ = (folder_ / "prefs.sqlite3").string();
    }

    // Shared with the test that builds a second runtime in a child process.
    static engine::RuntimeOptions Options() {
        engine::RuntimeOptions options;
        options.echoLog = false;
        return options;
    }

    std::unique_ptr<engine::SqliteStore> OpenStore() {
        std::string error;
        auto store = engine::SqliteStore::Open(path_, error);
        // ASSERT macros need a function returning void, so a failed open is recorded here and the
        // null pointer still goes back to the caller.
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    // Runs SQL on the file with a connection of its own (the store must be closed).
    void RawExecute(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        // SQLite allocates the message, so it must be released with sqlite3_free, which accepts
        // null when there was no error.
        sqlite3_free(message);
        sqlite3_close(db);
    }

    // Answers the cells of all rows in one flat list, row after row: two rows of three columns
    // give six strings. SQLite converts numbers to text on the way, so a stored 9 arrives as "9",
    // and an SQL NULL becomes the word NULL.
    std::vector<std::string> RawQuery(const std::string& sql) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        std::vector<std::string> cells;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                const auto* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                cells.emplace_back(text ? text : "NULL");
            }
        }
        // The statement has to go first, because sqlite3_close refuses to close a connection that
        // still has one.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return cells;
    }

    engine::Log& Log() { return runtime_->GetLog(); }

    // Optional so that a forked child can drop the inherited runtime before it builds its own.
    std::optional<engine::Runtime> runtime_;
    TempDir dir_{"tierfall-store"};
    const fs::path& folder_ = dir_.Path();
    std::string path_;
};

using Value = std::variant<int, float, std::string>;

struct RoundTrip {
    std::string key;
    Value value;
};

// The type held by the variant picks the setter, so the kind stored in the file follows from how a
// row of RoundTrips is spelled: 12 is an int, 0.1f a float.
void Write(engine::PreferenceStore& store, const RoundTrip& entry) {
    if (const int* i = std::get_if<int>(&entry.value)) {
        store.SetInt(entry.key, *i);
    } else if (const float* f = std::get_if<float>(&entry.value)) {
        store.SetFloat(entry.key, *f);
    } else {
        store.SetString(entry.key, std::get<std::string>(entry.value));
    }
}

// Reads with a default that differs from the value, so a fallback cannot pass for a read.
void ExpectRead(engine::PreferenceStore& store, const RoundTrip& entry, const char* when) {
    SCOPED_TRACE(std::string(when) + " key " + entry.key);
    if (const int* i = std::get_if<int>(&entry.value)) {
        // Wave, which holds 12, is read with default 7; an entry holding 7 would be read with 8.
        EXPECT_EQ(store.GetInt(entry.key, *i == 7 ? 8 : 7), *i);
    } else if (const float* f = std::get_if<float>(&entry.value)) {
        // Compared exactly, not nearly: the file holds a double, and a float widened to double and
        // narrowed again comes back unchanged.
        EXPECT_EQ(store.GetFloat(entry.key, *f == 7.0f ? 8.0f : 7.0f), *f);
    } else {
        EXPECT_EQ(store.GetString(entry.key, "unset"), std::get<std::string>(entry.value));
    }
}

const std::vector<RoundTrip>& RoundTrips() {
    // Static, so the reference handed out stays valid for the whole run. The rows reach for the
    // ends of each type, and "Nul" passes its length of 3 because a string built from the bare
    // literal would stop at the zero byte.
    static const std::vector<RoundTrip> cases = {
        {"Wave", 12},
        {"Zero", 0},
        {"Negative", -5},
        {"Largest", INT_MAX},
        {"Smallest", INT_MIN},
        {"SoundVolume", 0.1f},
        {"Tiny", std::numeric_limits<float>::denorm_min()},
        {"Huge", -3.4e38f},
        {"Endless", std::numeric_limits<float>::infinity()},
        {"Money", std::string("1234567.25")},
        {"Empty", std::string()},
        {"Unicode", std::string("Münzen, \"quoted\"\nnext line")},
        {"Nul", std::string("a\0b", 3)},
        // Keys are bound, never spliced into SQL.
        {"'); DROP TABLE prefs; --", 1},
        {"TowerSlot{0}", 3},
    };
    return cases;
}

TEST_F(StoreSqliteTest, ValuesRoundTripWithinTheFrameAndAfterReopening) {
    {
        // The inner scope destroys this store before the file is opened again; while one store
        // holds the file, a second open is refused.
        auto store = OpenStore();
        for (const RoundTrip& entry : RoundTrips()) {
            Write(*store, entry);
        }
        // The frame's own writes are visible before they are committed.
        for (const RoundTrip& entry : RoundTrips()) {
            ExpectRead(*store, entry, "same frame");
        }
        store->EndFrame();
    }
    auto reopened = OpenStore();
    for (const RoundTrip& entry : RoundTrips()) {
        ExpectRead(*reopened, entry, "reopened");
        EXPECT_TRUE(reopened->HasKey(entry.key));
    }
    EXPECT_TRUE(Log().Lines().empty());
}

TEST_F(StoreSqliteTest, ValuesAreStoredWithTheirKindAndSqlType) {
    {
        auto store = OpenStore();
        store->SetInt("i", 3);
        store->SetFloat("f", 0.5f);
        store->SetString("t", "x");
        // Rewriting a key with another kind replaces the kind too.
        store->SetInt("changed", 1);
        store->SetString("changed", "now text");
    }
    // Four rows of three cells, sorted by key. The value column is declared without a type, so
    // SQLite keeps each value in the type it was bound with, and typeof shows whether the setter
    // bound the right one.
    EXPECT_EQ(RawQuery("SELECT key, kind, typeof(value) FROM prefs ORDER BY key"),
              (std::vector<std::string>{"changed", "text", "text", "f", "float", "real", "i", "int",
                                        "integer", "t", "text", "text"}));
    // Compares the whole layout as text, so even a change of wording in the CREATE statement shows
    // here, as would a second table.
    EXPECT_EQ(RawQuery("SELECT sql FROM sqlite_master WHERE type = 'table'"),
              (std::vector<std::string>{
                  "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
                  "('int','float','text')), value)"}));
    // Write-ahead logging is recorded in the file itself, which is why a new connection still sees
    // it after the store has closed.
    EXPECT_EQ(RawQuery("PRAGMA journal_mode"), (std::vector<std::string>{"wal"}));
}

TEST_F(StoreSqliteTest, MissingKeysAnswerTheirDefaultsSilently) {
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("missing", 42), 42);
    EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_TRUE(Log().Lines().empty());
}

// Each row is put into the file behind the store's back, then read as the kind named.
struct Malformed {
    const char* name;
    // Has to be int, float or text, since the table's CHECK clause turns down a row of any other
    // kind.
    const char* insertedKind;
    const char* insertedValue;  // an SQL literal
    const char* readAs;
};

std::string Describe(const Malformed& c) {
    return c.name;
}
void PrintTo(const Malformed& c, std::ostream* os) {
    *os << Describe(c);
}

// StoreSqliteTest already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class StoreSqliteMalformedTest : public StoreSqliteTest,
                                 public ::testing::WithParamInterface<Malformed> {};

TEST_P(StoreSqliteMalformedTest, FallsBackToTheDefaultWithOneLogLine) {
    const Malformed& row = GetParam();
    // Opening and dropping a store creates the table the raw INSERT needs and frees the file for
    // it.
    OpenStore().reset();
    // The value is pasted in without quotes so that literals such as NULL, 1.5 or x'00ff' keep
    // their own SQL type.
    RawExecute(std::string("INSERT INTO prefs VALUES ('Key', '") + row.insertedKind + "', " +
               row.insertedValue + ")");
    auto store = OpenStore();
    const std::string readAs = row.readAs;
    if (readAs == "int") {
        EXPECT_EQ(store->GetInt("Key", 77), 77);
    } else if (readAs == "float") {
        EXPECT_EQ(store->GetFloat("Key", 7.5f), 7.5f);
    } else {
        EXPECT_EQ(store->GetString("Key", "default"), "default");
    }
    // One bad read gives exactly one line, and that line must name both the key and the file.
    ASSERT_EQ(Log().Lines().size(), 1u);
    EXPECT_EQ(Log().Lines()[0].level, engine::Log::Level::Error);
    EXPECT_NE(Log().Lines()[0].text.find("\"Key\""), std::string::npos);
    EXPECT_NE(Log().Lines()[0].text.find(path_), std::string::npos);
}

// The first four rows ask for another kind than the one stored. The others ask for the right kind
// but hold a value that does not fit it: a wrong SQL type, or a number out of range, such as
// 1099511627776, which is 2^40 and too large for an int, and 1e300, which is too large for a
// float.
INSTANTIATE_TEST_SUITE_P(
    Rows, StoreSqliteMalformedTest,
    ::testing::Values(Malformed{"IntReadAsFloat", "int", "3", "float"},
                      Malformed{"IntReadAsText", "int", "3", "text"},
                      Malformed{"TextReadAsInt", "text", "'12'", "int"},
                      Malformed{"FloatReadAsInt", "float", "1.5", "int"},
                      Malformed{"IntKindHoldingText", "int", "'abc'", "int"},
                      Malformed{"IntKindHoldingReal", "int", "1.5", "int"},
                      Malformed{"IntKindBeyondRange", "int", "1099511627776", "int"},
                      Malformed{"IntKindHoldingNull", "int", "NULL", "int"},
                      Malformed{"FloatKindHoldingText", "float", "'0.5'", "float"},
                      Malformed{"FloatKindBeyondRange", "float", "1e300", "float"},
                      Malformed{"TextKindHoldingInteger", "text", "42", "text"},
                      Malformed{"TextKindHoldingBlob", "text", "x'00ff'", "text"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreSqliteTest, WholeNumberInAFloatEntryReadsAsThatNumber) {
    OpenStore().reset();
    // The untyped column stores this 1 as an integer, not a real. It still counts as a float
    // value, unlike the text '0.5' in the rows above.
    RawExecute("INSERT INTO prefs VALUES ('Volume', 'float', 1)");
    EXPECT_EQ(OpenStore()->GetFloat("Volume", 0.5f), 1.0f);
    EXPECT_TRUE(Log().Lines().empty());
}

TEST_F(StoreSqliteTest, NotANumberIsRefusedAndTheOldValueKept) {
    auto store = OpenStore();
    store->SetFloat("Volume", 0.25f);
    // SQLite stores a bound NaN as NULL, which could not be read back as a float, so the write has
    // to be turned down before it replaces 0.25.
    store->SetFloat("Volume", std::nanf(""));
    EXPECT_EQ(store->GetFloat("Volume", 1.0f), 0.25f);
    EXPECT_EQ(Log().Lines().size(), 1u);
    EXPECT_TRUE(Log().Contains("\"Volume\""));
}

TEST_F(StoreSqliteTest, DeleteKeyAndDeleteAllAreWritesOfTheFrame) {
    {
        auto store = OpenStore();
        store->SetInt("A", 1);
        store->SetInt("B", 2);
        store->SetString("C", "c");
        // Commits the three keys first, so the deletions below act on saved rows and not merely on
        // writes still waiting.
        store->EndFrame();

        store->DeleteKey("A");
        EXPECT_FALSE(store->HasKey("A"));
        EXPECT_EQ(store->GetInt("B"), 2);
        store->EndFrame();

        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("B"));
        EXPECT_FALSE(store->HasKey("C"));
        // Written after the wipe in the same frame: survives it.
        store->SetInt("BuildCode", 9);
        store->EndFrame();
    }
    EXPECT_EQ(RawQuery("SELECT key, value FROM prefs"),
              (std::vector<std::string>{"BuildCode", "9"}));
}

TEST_F(StoreSqliteTest, DestructionCommitsTheFrameInProgress) {
    // The temporary store dies at the end of this statement without an EndFrame, so its destructor
    // alone has to commit the value.
    OpenStore()->SetInt("Unsaved", 5);
    EXPECT_EQ(OpenStore()->GetInt("Unsaved"), 5);
}

// A child process saves one frame, begins another and dies before that frame ends. The second
// frame is large enough to spill out of SQLite's page cache into the log, so its pages reach the
// file without a commit mark.
TEST_F(StoreSqliteTest, CrashBeforeTheFrameEndsLosesOnlyThatFrame) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        auto store = engine::SqliteStore::Open(path_, error);
        if (store == nullptr) {
            // Exit code 2 tells the parent that the open failed; a gtest failure recorded in the
            // child would not reach it.
            _exit(2);
        }
        store->SetInt("TowerCount", 2);
        store->SetInt("TowerTier0", 1);
        store->SetInt("TowerTier1", 1);
        store->SetString("Money", "100");
        store->EndFrame();

        // Changes keys the first frame saved as well as adding new ones, so a frame applied in
        // part would show as a mix, such as one tower but still 100 money.
        store->SetInt("TowerCount", 1);
        store->SetInt("TowerTier0", 2);
        store->SetString("Money", "0");
        // 5000 values of 1000 bytes make about 5 MB of uncommitted data.
        const std::string filler(1000, 'x');
        for (int i = 0; i < 5000; ++i) {
            store->SetString("Filler" + std::to_string(i), filler);
        }
        // Ends the process without running the store's destructor, which would otherwise commit
        // the second frame.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // SQLite removes the log when the last connection closes properly, so finding it proves the
    // child died in mid-frame.
    ASSERT_TRUE(fs::exists(path_ + "-wal")) << "the child should have died with its log open";

    // This open recovers from the log and must ignore the pages that have no commit mark.
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("TowerCount"), 2);
    EXPECT_EQ(store->GetInt("TowerTier0"), 1);
    EXPECT_EQ(store->GetInt("TowerTier1"), 1);
    EXPECT_EQ(store->GetString("Money"), "100");
    EXPECT_FALSE(store->HasKey("Filler0"));
    EXPECT_FALSE(store->HasKey("Filler4999"));
}

TEST_F(StoreSqliteTest, RuntimeCommitsTheStoreAtTheEndOfEveryFrame) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Lets go of the runtime copied by the fork, so the one that owns the store is the child's
        // only one.
        runtime_.reset();
        engine::RuntimeOptions options = Options();
        std::string error;
        options.store = engine::SqliteStore::Open(path_, error);
        if (options.store == nullptr) {
            _exit(2);
        }
        engine::Runtime game(std::move(options));
        game.Prefs().SetInt("Wave", 4);
        // Ends the frame and so commits wave 4; wave 5 is set afterwards, in a frame that never
        // ends, and must be lost.
        game.Step(1.0f / 60.0f);
        game.Prefs().SetInt("Wave", 5);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(OpenStore()->GetInt("Wave"), 4);
}

TEST_F(StoreSqliteTest, OpenFailuresAnswerNullAndOneLineNamingTheFile) {
    const std::string otherLayout = (folder_ / "old.sqlite3").string();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(otherLayout.c_str(), &db), SQLITE_OK);
        // A prefs table without the kind column: the file opens as a database, but its layout does
        // not match.
        ASSERT_EQ(
            sqlite3_exec(db, "CREATE TABLE prefs(key TEXT, value)", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    // Has to stay open through the loop, as it is what makes the last case fail. The refusal
    // therefore works between two stores of one process too.
    auto held = OpenStore();

    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {(folder_ / "no" / "such" / "folder" / "prefs.sqlite3").string(), "cannot open"},
        {otherLayout, "another layout"},
        {path_, "in use by another running game"},
    };
    for (const auto& failing : cases) {
        std::string error;
        EXPECT_EQ(engine::SqliteStore::Open(failing.path, error), nullptr) << failing.path;
        EXPECT_NE(error.find(failing.path), std::string::npos) << error;
        EXPECT_NE(error.find(failing.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// Answers the cells of a query on any file, opened on its own.
std::vector<std::string> QueryFile(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> cells;
    // Opened read-only, so looking at a copy that does not exist cannot create it. A failure gives
    // an empty list, which then differs from the cells a test expects.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                cells.emplace_back(text ? text : "NULL");
            }
        }
        sqlite3_finalize(statement);
    }
    // Needed after a failed open as well, because SQLite usually hands out a handle even then.
    sqlite3_close(db);
    return cells;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Overwrites one 4 KB page of a closed save file with bytes no page holds.
void OverwritePage(const std::string& path, int page) {
    // Input and output together keep the rest of the file; output alone would empty it on opening.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite counts pages from 1, so page 2 starts at byte 4096.
    file.seekp(static_cast<std::streamoff>(page - 1) * 4096);
    const std::string junk(4096, '\xa5');
    file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

TEST_F(StoreSqliteTest, AValueWrittenAsItIsWritesNothing) {
    auto store = OpenStore();
    for (const RoundTrip& entry : RoundTrips()) {
        Write(*store, entry);
    }
    store->EndFrame();
    // Gives the loop below a clean start: from here on, any unsaved change comes from a repeated
    // write.
    ASSERT_FALSE(store->HasUnsavedChanges());
    for (const RoundTrip& entry : RoundTrips()) {
        Write(*store, entry);
        EXPECT_FALSE(store->HasUnsavedChanges()) << entry.key;
    }
    const struct {
        const char* what;
        std::function<void(engine::PreferenceStore&)> write;
    } changes[] = {
        {"another value", [](auto& s) { s.SetInt("Wave", 13); }},
        {"another kind", [](auto& s) { s.SetString("Wave", "12"); }},
        {"zero's sign", [](auto& s) { s.SetFloat("Zero", -0.0f); }},
        {"a new key", [](auto& s) { s.SetString("Fresh", ""); }},
        {"a deletion", [](auto& s) { s.DeleteKey("Negative"); }},
    };
    // The changes build on one another: Wave goes from 12 to 13 and then to the text "12". Each is
    // committed before the next, so a flag left over from one cannot pass for the effect of
    // another.
    for (const auto& change : changes) {
        change.write(*store);
        EXPECT_TRUE(store->HasUnsavedChanges()) << change.what;
        store->EndFrame();
        EXPECT_FALSE(store->HasUnsavedChanges()) << change.what;
    }
    store.reset();
    EXPECT_EQ(RawQuery("SELECT kind, value FROM prefs WHERE key = 'Wave'"),
              (std::vector<std::string>{"text", "12"}));
    // Zero and Fresh remain and Negative is gone, hence 2.
    EXPECT_EQ(RawQuery("SELECT count(*) FROM prefs WHERE key IN ('Zero', 'Fresh', 'Negative')"),
              (std::vector<std::string>{"2"}));
}

TEST_F(StoreSqliteTest, TheLastGoodCopyIsWrittenAtOpenAndAfterEveryStretchOfPlay) {
    engine::SqliteStore::Options options;
    // Shortens the stretch between copies to ten frames, so the test can count up to it.
    options.goodCopyFrames = 10;
    const std::string copy = engine::SqliteStore::GoodCopyPath(path_);
    std::string error;
    auto store = engine::SqliteStore::Open(path_, error, options);
    ASSERT_NE(store, nullptr) << error;
    // The copy made at open already has the table, but no rows yet.
    EXPECT_EQ(QueryFile(copy, "SELECT count(*) FROM prefs"), (std::vector<std::string>{"0"}));

    store->SetInt("Wave", 3);
    // Nine frames are one short of the stretch. Wave is set before the first of them, yet the copy
    // must still be empty; the tenth frame, below, brings it up to date.
    for (int frame = 0; frame < 9; ++frame) {
        store->EndFrame();
    }
    EXPECT_EQ(QueryFile(copy, "SELECT count(*) FROM prefs"), (std::vector<std::string>{"0"}));
    store->EndFrame();
    EXPECT_EQ(QueryFile(copy, "SELECT value FROM prefs WHERE key = 'Wave'"),
              (std::vector<std::string>{"3"}));
    // A standalone file, replaced whole: no log beside it and no half-written copy left over.
    EXPECT_EQ(QueryFile(copy, "PRAGMA journal_mode"), (std::vector<std::string>{"delete"}));
    EXPECT_FALSE(fs::exists(copy + ".tmp"));
    EXPECT_TRUE(Log().Lines().empty());
}

// What has become of the last good copy by the time the damaged file is opened. Missing and
// Damaged must lead to the same result, a new game.
enum class CopyState { Good, Missing, Damaged };

struct Damage {
    const char* name;
    int page;  // 1 holds the file's header, 2 the table
    CopyState copy;
};
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class StoreSqliteDamageTest : public StoreSqliteTest, public ::testing::WithParamInterface<Damage> {
protected:
    // Lists the save files that were moved aside, leaving out their logs so that each damaged save
    // counts once. Sorted by name, because a directory is walked in no particular order.
    std::vector<fs::path> DamagedFiles() const {
        std::vector<fs::path> found;
        for (const auto& file : fs::directory_iterator(folder_)) {
            const std::string name = file.path().filename().string();
            if (name.starts_with("prefs.sqlite3.damaged-") && !name.ends_with("-wal")) {
                found.push_back(file.path());
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_P(StoreSqliteDamageTest, IsMovedAsideAndReplacedByTheLastGoodCopy) {
    const Damage& damage = GetParam();
    {
        auto store = OpenStore();
        store->SetInt("Wave", 7);
        store->SetString("Money", "120.5");
    }
    // This open copies wave 7; the wave 8 saved after it is what the damage takes.
    OpenStore()->SetInt("Wave", 8);
    const std::string copy = engine::SqliteStore::GoodCopyPath(path_);
    if (damage.copy == CopyState::Missing) {
        fs::remove(copy);
    } else if (damage.copy == CopyState::Damaged) {
        OverwritePage(copy, 2);
    }
    OverwritePage(path_, damage.page);
    // Kept to show later that the moved file is the damaged one byte for byte, not something
    // repaired or cut short.
    const std::string damagedBytes = ReadFile(path_);

    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    const std::vector<fs::path> moved = DamagedFiles();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadFile(moved[0]), damagedBytes);
    // Read for the last time before the store is reset, since it may refer to text the store owns.
    const std::string& notice = store->OpenNotice();
    EXPECT_NE(notice.find(moved[0].filename().string()), std::string::npos) << notice;
    EXPECT_EQ(store->PlayerNotice(), notice);
    if (damage.copy == CopyState::Good) {
        EXPECT_EQ(store->GetInt("Wave"), 7);
        EXPECT_EQ(store->GetString("Money"), "120.5");
        EXPECT_NE(notice.find("the last good copy"), std::string::npos) << notice;
    } else {
        // With no usable copy the store starts empty; neither wave 7 nor wave 8 may turn up.
        EXPECT_FALSE(store->HasKey("Wave"));
        EXPECT_NE(notice.find("no good copy, so a new game starts"), std::string::npos) << notice;
    }
    store->SetInt("Wave", 9);
    store.reset();
    // The replacement has to be a working save file that takes a write and opens again, not just
    // one that can be read once.
    EXPECT_EQ(OpenStore()->GetInt("Wave"), 9);

    // Damaged again within the same second: both damaged files are kept.
    OverwritePage(path_, damage.page);
    EXPECT_NE(OpenStore(), nullptr);
    EXPECT_EQ(DamagedFiles().size(), 2u);
    // The second move must not overwrite the first file, which still sorts first and keeps its
    // bytes.
    EXPECT_EQ(ReadFile(DamagedFiles()[0]), damagedBytes);
}

INSTANTIATE_TEST_SUITE_P(Files, StoreSqliteDamageTest,
                         ::testing::Values(Damage{"HeaderPage", 1, CopyState::Good},
                                           Damage{"TablePage", 2, CopyState::Good},
                                           Damage{"TablePageWithoutACopy", 2, CopyState::Missing},
                                           Damage{"TablePageWithADamagedCopy", 2,
                                                  CopyState::Damaged}),
                         [](const auto& info) { return std::string(info.param.name); });

// The file may not grow past a few pages: a disk that is full.
TEST_F(StoreSqliteTest, AFullDiskKeepsChangesInMemoryTellsOnceAndRetriesWithAGrowingPause) {
    engine::SqliteStore::Options options;
    // Eight pages of 4 KB hold 32 KB: enough for the first small frame, far too little for the
    // filler of 100000 characters below.
    options.maxPageCount = 8;
    std::string error;
    auto store = engine::SqliteStore::Open(path_, error, options);
    ASSERT_NE(store, nullptr) << error;
    store->SetInt("Wave", 4);
    store->EndFrame();
    ASSERT_FALSE(store->HasUnsavedChanges());

    store->SetString("Filler", std::string(100000, 'x'));
    // Waits in the same unsaved batch as the filler, so it cannot reach the file while the filler
    // is there, although it would fit by itself.
    store->SetInt("Wave", 5);
    for (int frame = 0; frame < 600; ++frame) {
        store->SetInt("Frame", frame);
        store->EndFrame();
    }
    EXPECT_TRUE(store->HasUnsavedChanges());
    // Asking for a save directly meets the same full disk and has to say so.
    EXPECT_FALSE(store->SaveNow());
    // Play goes on from memory.
    EXPECT_EQ(store->GetInt("Wave"), 5);
    EXPECT_EQ(store->GetInt("Frame"), 599);
    EXPECT_EQ(store->FailureReason(), "the disk is full");
    EXPECT_EQ(store->PlayerNotice(), "progress is not being saved: the disk is full");
    // One line for 600 failing frames; a line per attempt would flood the log.
    ASSERT_EQ(Log().Lines().size(), 1u);
    EXPECT_EQ(Log().Lines()[0].text, path_ + ": progress is not being saved: the disk is full");

    // Room again: the next frame still waits out its pause, a later retry saves everything.
    store->DeleteKey("Filler");
    store->EndFrame();
    EXPECT_TRUE(store->HasUnsavedChanges());
    // Starts at 1 for the EndFrame just above. The limit of 64 * 60 = 3840 frames ends the loop if
    // no retry ever succeeds, and the check after it then fails.
    int frames = 1;
    while (store->HasUnsavedChanges() && frames < 64 * 60) {
        store->EndFrame();
        ++frames;
    }
    EXPECT_FALSE(store->HasUnsavedChanges()) << "after " << frames << " frames";
    EXPECT_TRUE(store->PlayerNotice().empty());
    EXPECT_TRUE(Log().Contains("progress is being saved again"));
    store.reset();
    // The file holds the latest values from memory, and the filler, deleted before it could be
    // saved, never arrives.
    EXPECT_EQ(RawQuery("SELECT key, value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"Frame", "599", "Wave", "5"}));
}

// A file the player cannot write: as root, a child process drops to the nobody account first.
class StoreSqliteReadOnlyTest : public StoreSqliteTest {
protected:
    // The order matters: the store must have closed and the copy must be gone before the folder
    // loses write permission, because removing a file needs that permission on its folder. The
    // locked folder also keeps SQLite from creating a log beside the save.
    void SetUp() override {
        { OpenStore()->SetInt("Wave", 6); }
        fs::remove(engine::SqliteStore::GoodCopyPath(path_));
        ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
        ASSERT_EQ(chmod(folder_.c_str(), 0555), 0);
    }
    // Gives the folder its write permission back so that the files in it can be deleted
    // afterwards.
    void TearDown() override { chmod(folder_.c_str(), 0755); }

    // Runs `body` in a child process as a user who cannot write the file; its exit code.
    template <typename Body>
    int RunAsReader(Body body) {
        const pid_t child = fork();
        if (child == 0) {
            // Root is not bound by permission bits, so it has to become another user here. The
            // group is changed first, since after setuid the process would no longer be allowed to
            // change it.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                _exit(100);
            }
            _exit(body());
        }
        int status = 0;
        waitpid(child, &status, 0);
        // 100 stands for a failed change of user and 200 for a child that did not exit normally,
        // so a body should answer with other codes.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
    }
};

TEST_F(StoreSqliteReadOnlyTest, IsPlayedFromAndCalledReadOnly) {
    // Each exit code from 1 to 5 names the step that failed, because checks made by gtest in the
    // child would not show in the parent.
    const int code = RunAsReader([this] {
        std::string error;
        auto store = engine::SqliteStore::Open(path_, error);
        if (store == nullptr) {
            return 1;
        }
        if (store->GetInt("Wave") != 6) {
            return 2;
        }
        store->SetInt("Wave", 7);
        for (int frame = 0; frame < 200; ++frame) {
            store->EndFrame();
        }
        // The change lives on in memory, while a direct save must report failure.
        if (store->GetInt("Wave") != 7 || store->SaveNow()) {
            return 3;
        }
        if (store->PlayerNotice() != "progress is not being saved: the save file is read-only") {
            return 4;
        }
        // Counts the log lines about the read-only file; 200 frames may produce one.
        int told = 0;
        for (const auto& line : Log().Lines()) {
            told += line.text.find("read-only") != std::string::npos ? 1 : 0;
        }
        return told == 1 ? 0 : 5;
    });
    ASSERT_NE(code, 100) << "cannot drop to the nobody account";
    EXPECT_EQ(code, 0);
    // Wave 7 was never written, so the file still answers 6.
    EXPECT_EQ(OpenStore()->GetInt("Wave"), 6);
}

TEST_F(StoreSqliteReadOnlyTest, RunThatCannotSaveItsChangesExitsOne) {
    TempDir outputDir("tierfall-readonly-run");
    const fs::path output = outputDir.Path() / "stderr.txt";
    // The error output gets a folder of its own that anyone may write to, because the child may
    // have become another user and the save folder is locked.
    chmod(outputDir.Path().c_str(), 0777);
    const int code = RunAsReader([&] {
        const std::string command = std::string(TIERFALL_BINARY) + " run --seconds 30 --bot " +
                                    "--save-dir " + folder_.string() + " >/dev/null 2>" +
                                    output.string();
        // std::system answers a wait status, from which the program's own exit code has to be
        // taken.
        return WEXITSTATUS(std::system(command.c_str()));
    });
    ASSERT_NE(code, 100) << "cannot drop to the nobody account";
    EXPECT_EQ(code, 1);
    const std::string said = ReadFile(output);
    EXPECT_NE(said.find("progress is not being saved: the save file is read-only"),
              std::string::npos)
        << said;
    // SQLite's own wording for a failed read or write must not reach the player in place of the
    // plain reason.
    EXPECT_EQ(said.find("disk I/O error"), std::string::npos) << said;
}

}  // namespace
