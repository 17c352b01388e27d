/*
 * Parses CSV texts and compares the fields, the line on which each row starts, and the line and
 * reason given for malformed input. Good texts go through a helper that splits the rows into two
 * parallel lists, while bad ones call the parser directly to see its failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/CsvReader.h"

namespace {

using engine::CsvReader;
using Fields = std::vector<std::string>;

// The row at an index in rows starts at the line with the same index in lines.
struct Parsed {
    std::vector<Fields> rows;
    std::vector<int> lines;
};

Parsed Parse(std::string_view text) {
    std::vector<CsvReader::Row> rows;
    CsvReader::Failure failure;
    // EXPECT rather than ASSERT, since ASSERT can only be used in functions that return void.
    EXPECT_TRUE(CsvReader::Parse(text, rows, failure))
        << "line " << failure.line << ": " << failure.reason;
    Parsed parsed;
    for (const auto& row : rows) {
        parsed.rows.push_back(row.fields);
        parsed.lines.push_back(row.line);
    }
    return parsed;
}

TEST(LocalizationCsvTest, ReadsQuotedFieldsByTheRules) {
    // A blank line is a row with one empty field, but a final line break adds no row. Line breaks
    // inside quotes all become \n.
    const struct {
        const char* name;
        std::string text;
        std::vector<Fields> rows;
    } cases[] = {
        {"plain", "a,b,c", {{"a", "b", "c"}}},
        {"final line break", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"crlf and cr", "a\r\nb\rc", {{"a"}, {"b"}, {"c"}}},
        {"empty fields", ",,\n", {{"", "", ""}}},
        {"blank line", "a\n\nb", {{"a"}, {""}, {"b"}}},
        {"comma in quotes", "\"x, y\",z", {{"x, y", "z"}}},
        {"doubled quote", "\"say \"\"hi\"\"\",\"\"\"\"", {{"say \"hi\"", "\""}}},
        {"empty quoted", "\"\",a", {{"", "a"}}},
        {"line breaks in quotes", "\"one\r\ntwo\nthree\",x", {{"one\ntwo\nthree", "x"}}},
        {"spaces kept", " a , b ", {{" a ", " b "}}},
        {"byte order mark", "\xEF\xBB\xBFTerm,English", {{"Term", "English"}}},
        {"utf-8", "Münzen,¡Hola!", {{"Münzen", "¡Hola!"}}},
        {"empty text", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(c.text).rows, c.rows) << c.name;
    }
}

TEST(LocalizationCsvTest, RowsKnowTheLineWhereTheyStart) {
    EXPECT_EQ(Parse("a\n\"b\nb\"\r\nc\n").lines, (std::vector<int>{1, 2, 4}));
}

TEST(LocalizationCsvTest, MalformedTextNamesTheLine) {
    const struct {
        std::string text;
        int line;
        const char* reason;
    } cases[] = {
        {"a\nb,\"never closed\nstill open", 2, "never closed"},
        {"a\n\"done\"x,b", 2, "after the closing quote"},
        {"a\nb\nsay \"hi\"", 3, "quote inside a field"},
        {"\"two\nlines\" x", 2, "after the closing quote"},
    };
    for (const auto& c : cases) {
        std::vector<CsvReader::Row> rows;
        CsvReader::Failure failure;
        EXPECT_FALSE(CsvReader::Parse(c.text, rows, failure)) << c.text;
        EXPECT_EQ(failure.line, c.line) << c.text;
        EXPECT_NE(failure.reason.find(c.reason), std::string::npos) << failure.reason;
    }
}

}  // namespace
