/*
 * Checks a localization table that is loaded from CSV and read one term at a time. A fixture loads
 * a small table before each test, so the tests start from the same languages and with the first
 * one current. They then look terms up, switch language, reload, or feed in broken tables, and
 * watch two side channels: the language-change event and the runtime's log. The last test loads
 * the game's real table and parses the same file a second time to see its raw cells.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/text/CsvReader.h"
#include "engine/text/Localization.h"

namespace {

// A disabled column (empty header) between two languages, quoted cells and a missing cell.
constexpr const char* kTable =
    "Term,English,,German,Spanish\n"
    "WAVE,WAVE,ignored,WELLE,OLEADA\n"
    "GREETING,\"Hello, \"\"friend\"\"\nwelcome\",,\"Hallo, Freund\",\n"
    "ONLY ENGLISH,Only English,,,\n"
    "\n"
    "SHORT ROW,Short\n"
    "NO TEXT,,,,\n";

class LocalizationTest : public ::testing::Test {
protected:
    // The runtime sits in an optional because its options must be filled in before it is
    // constructed. A failed load is reported with EXPECT, since gtest's ASSERT macros return from
    // the function and cannot be used in a constructor.
    LocalizationTest() {
        engine::RuntimeOptions options;
        options.echoLog = false;
        runtime_.emplace(std::move(options));
        std::string error;
        EXPECT_TRUE(texts_.LoadText(kTable, "terms.csv", error)) << error;
    }

    engine::Log& Log() { return runtime_->GetLog(); }

    std::optional<engine::Runtime> runtime_;
    engine::Localization texts_;
};

TEST_F(LocalizationTest, EnabledLanguagesInColumnOrderAndTheFirstIsCurrent) {
    // The column with the empty header is left out, so Spanish, the fifth column of the table, is
    // the third language.
    EXPECT_EQ(texts_.Languages(), (std::vector<std::string>{"English", "German", "Spanish"}));
    EXPECT_EQ(texts_.CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, TextsFollowTheLanguageWithFallbacks) {
    const struct {
        const char* language;
        const char* term;
        const char* text;
    } cases[] = {
        {"English", "WAVE", "WAVE"},
        {"German", "WAVE", "WELLE"},
        {"Spanish", "WAVE", "OLEADA"},
        {"English", "GREETING", "Hello, \"friend\"\nwelcome"},
        {"German", "GREETING", "Hallo, Freund"},
        // An empty cell shows the first language's text.
        {"Spanish", "GREETING", "Hello, \"friend\"\nwelcome"},
        {"German", "ONLY ENGLISH", "Only English"},
        // Cells missing at the end of a row read as empty.
        {"Spanish", "SHORT ROW", "Short"},
    };
    for (const auto& c : cases) {
        texts_.SetCurrentLanguage(c.language);
        EXPECT_EQ(texts_.Text(c.term), c.text) << c.language << " " << c.term;
    }
    // Falling back to the first language is silent: the Spanish GREETING and SHORT ROW lookups
    // above must log nothing.
    EXPECT_TRUE(Log().Lines().empty());
}

TEST_F(LocalizationTest, UnknownTermsShowTheTermAndAreLoggedOnce) {
    EXPECT_EQ(texts_.Text("MISSING"), "MISSING");
    EXPECT_EQ(texts_.Text("MISSING"), "MISSING");
    EXPECT_EQ(texts_.Text("NO TEXT"), "NO TEXT");
    EXPECT_EQ(texts_.Text("wave"), "wave") << "terms are matched exactly";
    // Four lookups give three lines: the second MISSING adds none, while NO TEXT and the
    // lower-case wave count as terms of their own. ASSERT stops the test here, because the lines
    // below index into the list.
    ASSERT_EQ(Log().Lines().size(), 3u);
    EXPECT_NE(Log().Lines()[0].text.find("\"MISSING\""), std::string::npos);
    EXPECT_NE(Log().Lines()[1].text.find("\"NO TEXT\""), std::string::npos);
}

TEST_F(LocalizationTest, SwitchingLanguageRaisesTheEventOnRealChangesOnly) {
    std::vector<std::string> seen;
    // The callback reads the current language, so the event has to be raised after the switch is
    // made. The connection is declared after the vector and is therefore destroyed before it.
    engine::ScopedConnection connection =
        texts_.OnLanguageChanged.Subscribe([&] { seen.push_back(texts_.CurrentLanguage()); });
    texts_.SetCurrentLanguage("German");
    texts_.SetCurrentLanguage("German");
    // An unknown language leaves German in place, raises no event and logs one line.
    texts_.SetCurrentLanguage("Klingon");
    EXPECT_EQ(texts_.CurrentLanguage(), "German");
    EXPECT_EQ(Log().Lines().size(), 1u);
    EXPECT_TRUE(Log().Contains("\"Klingon\""));
    // A reload that drops the current language changes it too.
    std::string error;
    ASSERT_TRUE(texts_.LoadText("Term,French\nWAVE,VAGUE\n", "other.csv", error));
    // Four attempts to change leave two entries: the first German, and French from the reload. The
    // repeated German and the unknown name add nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"German", "French"}));
}

TEST_F(LocalizationTest, ReloadKeepsTheLanguageWhenStillOffered) {
    texts_.SetCurrentLanguage("Spanish");
    std::string error;
    ASSERT_TRUE(texts_.LoadText("Term,Spanish,English\nWAVE,OLEADA,WAVE\n", "b.csv", error));
    EXPECT_EQ(texts_.CurrentLanguage(), "Spanish");
    // Spanish is gone from this table, so the current language becomes its only one.
    ASSERT_TRUE(texts_.LoadText("Term,French\nWAVE,VAGUE\n", "c.csv", error));
    EXPECT_EQ(texts_.CurrentLanguage(), "French");
    EXPECT_EQ(texts_.Text("WAVE"), "VAGUE");
}

TEST_F(LocalizationTest, BadTablesFailWithOneLineAndKeepTheTableLoadedBefore) {
    const struct {
        std::string csv;
        const char* where;
        const char* reason;
    } cases[] = {
        {"", "bad.csv:", "empty"},
        {"Key,English\n", "bad.csv:1:", "\"Term\""},
        {"Term,,\nWAVE,a,b\n", "bad.csv:1:", "no language"},
        {"Term,English,English\n", "bad.csv:1:", "two columns"},
        {"Term,English\nWAVE,WAVE\n\nWAVE,again\n", "bad.csv:4:", "already on line 2"},
        {"Term,English\nA,a,extra\n", "bad.csv:2:", "3 cells"},
        {"Term,English\n,orphan text\n", "bad.csv:2:", "no term"},
        {"Term,English\nA,\"open\n\n", "bad.csv:2:", "never closed"},
        {"Term,English\nA,a\nB,say \"hi\"\n", "bad.csv:3:", "quote"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(texts_.LoadText(c.csv, "bad.csv", error)) << c.csv;
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // After nine failed loads the fixture's three languages and its texts still answer.
    EXPECT_EQ(texts_.Languages().size(), 3u);
    EXPECT_EQ(texts_.Text("WAVE"), "WAVE");
}

TEST_F(LocalizationTest, MissingFileIsNamedInTheError) {
    std::string error;
    EXPECT_FALSE(texts_.Load("/nonexistent/terms.csv", error));
    EXPECT_NE(error.find("/nonexistent/terms.csv"), std::string::npos) << error;
}

// The game's own table: every term the game names has a text of its own in every language it
// offers, so no player meets a fallback.
TEST_F(LocalizationTest, ShippedTermsCoverEveryNamedTermInEveryLanguage) {
    const std::filesystem::path file =
        std::filesystem::path(TIERFALL_CONTENT_DIR) / "localization" / "terms.csv";
    std::string error;
    ASSERT_TRUE(texts_.Load(file, error)) << error;
    EXPECT_EQ(texts_.Languages(),
              (std::vector<std::string>{"English", "Spanish", "German", "French", "Portuguese"}));

    // The raw cells are needed because Text() would hide an empty one behind the first language's
    // text. The extra parentheses around the first iterator keep the next statement from being
    // read as a function declaration.
    std::ifstream stream(file, std::ios::binary);
    const std::string csv((std::istreambuf_iterator<char>(stream)),
                          std::istreambuf_iterator<char>());
    std::vector<engine::CsvReader::Row> rows;
    engine::CsvReader::Failure failure;
    ASSERT_TRUE(engine::CsvReader::Parse(csv, rows, failure));
    std::map<std::string, std::vector<std::string>> cells;
    for (const auto& row : rows) {
        cells[row.fields.front()] = row.fields;
    }
    const char* terms[] = {
        "BOARD IS FULL",    "BUY PLOT DESCRIPTION", "BUY PLOT TITLE", "LEVEL",    "LOADING",
        "NOT ENOUGH COINS", "REWARD TEXT",          "REWARD TITLE",   "SETTINGS", "WAVE",
        "WAVE COMPLETED",   "WAVE FAILED"};
    for (const char* term : terms) {
        // Checked before the lookup below, since operator[] on a map would insert an empty row for
        // an absent term.
        ASSERT_TRUE(cells.contains(term)) << term;
        const std::vector<std::string>& row = cells[term];
        // Six cells are the term and its five languages. The loop then starts at 1 to skip the
        // term, and the header row supplies the language name for the message.
        EXPECT_EQ(row.size(), 6u) << term;
        for (size_t column = 1; column < row.size(); ++column) {
            EXPECT_FALSE(row[column].empty()) << term << " in " << rows.front().fields[column];
        }
    }
    texts_.SetCurrentLanguage("German");
    EXPECT_EQ(texts_.Text("WAVE"), "WELLE");
    EXPECT_TRUE(Log().Lines().empty());
}

}  // namespace
