#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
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
    StoreSqliteTest() {
        runtime_.emplace(Options());
        path_ = (folder_ / "prefs.sqlite3").string();
    }

    static engine::RuntimeOptions Options() {
        engine::RuntimeOptions options;
        options.echoLog = false;
        return options;
    }

    std::unique_ptr<engine::SqliteStore> OpenStore() {
        std::string error;
        auto store = engine::SqliteStore::Open(path_, error);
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
        sqlite3_free(message);
        sqlite3_close(db);
    }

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
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return cells;
    }

    engine::Log& Log() { return runtime_->GetLog(); }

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
        EXPECT_EQ(store.GetInt(entry.key, *i == 7 ? 8 : 7), *i);
    } else if (const float* f = std::get_if<float>(&entry.value)) {
        EXPECT_EQ(store.GetFloat(entry.key, *f == 7.0f ? 8.0f : 7.0f), *f);
    } else {
        EXPECT_EQ(store.GetString(entry.key, "unset"), std::get<std::string>(entry.value));
    }
}

const std::vector<RoundTrip>& RoundTrips() {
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
    EXPECT_EQ(RawQuery("SELECT key, kind, typeof(value) FROM prefs ORDER BY key"),
              (std::vector<std::string>{"changed", "text", "text", "f", "float", "real", "i", "int",
                                        "integer", "t", "text", "text"}));
    EXPECT_EQ(RawQuery("SELECT sql FROM sqlite_master WHERE type = 'table'"),
              (std::vector<std::string>{
                  "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
                  "('int','float','text')), value)"}));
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

class StoreSqliteMalformedTest : public StoreSqliteTest,
                                 public ::testing::WithParamInterface<Malformed> {};

TEST_P(StoreSqliteMalformedTest, FallsBackToTheDefaultWithOneLogLine) {
    const Malformed& row = GetParam();
    OpenStore().reset();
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
    ASSERT_EQ(Log().Lines().size(), 1u);
    EXPECT_EQ(Log().Lines()[0].level, engine::Log::Level::Error);
    EXPECT_NE(Log().Lines()[0].text.find("\"Key\""), std::string::npos);
    EXPECT_NE(Log().Lines()[0].text.find(path_), std::string::npos);
}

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
    RawExecute("INSERT INTO prefs VALUES ('Volume', 'float', 1)");
    EXPECT_EQ(OpenStore()->GetFloat("Volume", 0.5f), 1.0f);
    EXPECT_TRUE(Log().Lines().empty());
}

TEST_F(StoreSqliteTest, NotANumberIsRefusedAndTheOldValueKept) {
    auto store = OpenStore();
    store->SetFloat("Volume", 0.25f);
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
            _exit(2);
        }
        store->SetInt("TowerCount", 2);
        store->SetInt("TowerTier0", 1);
        store->SetInt("TowerTier1", 1);
        store->SetString("Money", "100");
        store->EndFrame();

        store->SetInt("TowerCount", 1);
        store->SetInt("TowerTier0", 2);
        store->SetString("Money", "0");
        const std::string filler(1000, 'x');
        for (int i = 0; i < 5000; ++i) {
            store->SetString("Filler" + std::to_string(i), filler);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(fs::exists(path_ + "-wal")) << "the child should have died with its log open";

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
        runtime_.reset();
        engine::RuntimeOptions options = Options();
        std::string error;
        options.store = engine::SqliteStore::Open(path_, error);
        if (options.store == nullptr) {
            _exit(2);
        }
        engine::Runtime game(std::move(options));
        game.Prefs().SetInt("Wave", 4);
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
    const std::string notADatabase = (folder_ / "notes.sqlite3").string();
    std::ofstream(notADatabase) << "these are not the saves you are looking for, padded to be "
                                   "longer than a database header of one hundred bytes......";
    const std::string otherLayout = (folder_ / "old.sqlite3").string();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(otherLayout.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(db, "CREATE TABLE prefs(key TEXT, value)", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    auto held = OpenStore();

    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {(folder_ / "no" / "such" / "folder" / "prefs.sqlite3").string(), "cannot open"},
        {notADatabase, "not a database"},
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

}  // namespace
