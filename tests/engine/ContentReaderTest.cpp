/*
 * Checks how JSON content is read into typed values and how faults are reported. A ContentReader
 * holds the parsed text and its error; objects obtained from Root read fields by name, and the
 * first fault is recorded in the reader while later reads carry on with fallback results. Callers
 * can therefore read a whole structure and check the reader once at the end. Most tests parse text
 * under a made-up file name; the last two open paths on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/content/ContentReader.h"

namespace {

// Used only as the name at the start of messages; the file is not opened.
constexpr const char* kFile = "content/settings/BalanceSettings.json";

engine::ContentReader Parse(std::string_view text) {
    return engine::ContentReader::FromText(text, kFile);
}

}  // namespace

TEST(ContentReaderTest, ReadsTypedFieldsAndNestedObjects) {
    // The text contains a comment line on purpose: content files may have them although standard
    // JSON does not.
    auto reader = Parse(R"({
        // designers leave notes
        "count": 5, "whole": 7.0, "ratio": 1.25, "money": 12345678901.5, "on": true,
        "name": "basic_green", "margin": [0.5, 0.8], "offset": {"x": 1, "y": 2, "z": 3},
        "stats": {"health": 50}, "chances": [75, 25], "names": ["a", "b"],
        "list": [{"unlockWave": 1}, {"unlockWave": 3}]
    })");
    engine::ContentObject root = reader.Root();
    EXPECT_EQ(root.ReadInt("count"), 5);
    // 7.0 has no fraction, so it is accepted as a whole number; 2.5 is refused in the next test.
    EXPECT_EQ(root.ReadInt("whole"), 7);
    EXPECT_FLOAT_EQ(root.ReadFloat("ratio"), 1.25f);
    // Too large for a 32-bit integer and too precise for a float, so this shows that doubles are
    // read at full precision.
    EXPECT_DOUBLE_EQ(root.ReadDouble("money"), 12345678901.5);
    EXPECT_TRUE(root.ReadBool("on"));
    EXPECT_EQ(root.ReadText("name"), "basic_green");
    // A vector may be written as an array, as here, or as an object with x, y and z, as in the
    // next line.
    EXPECT_EQ(root.ReadVector2("margin"), (engine::Vector2{0.5f, 0.8f}));
    EXPECT_EQ(root.ReadVector3("offset"), (engine::Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_DOUBLE_EQ(root.ReadObject("stats").ReadDouble("health"), 50.0);
    EXPECT_EQ(root.ReadFloatArray("chances"), (std::vector<float>{75.0f, 25.0f}));
    EXPECT_EQ(root.ReadTextArray("names"), (std::vector<std::string>{"a", "b"}));
    auto list = root.ReadObjectArray("list");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].ReadInt("unlockWave"), 3);
    EXPECT_TRUE(reader.Ok()) << reader.Error();
}

// Each bad file gives exactly the one line that names the file, the field and the fault; reads
// after the first fault add nothing.
TEST(ContentReaderTest, FirstFaultIsTheOneLine) {
    struct Case {
        const char* text;
        std::string expected;
    };
    const std::string prefix = std::string(kFile) + ": ";
    // The first row has two faults, and only the one read first is reported. The value 1e12 is
    // whole but does not fit in an int, so it gets the same message as a fraction. The last two
    // rows fail before any field is read.
    const Case cases[] = {
        {R"({"cycleLength": 0, "x": "abc"})", "cycleLength must be at least 1, got 0"},
        {R"({"x": 1})", "missing field \"cycleLength\""},
        {R"({"cycleLength": "abc"})", "field \"cycleLength\" must be a whole number, got \"abc\""},
        {R"({"cycleLength": 2.5})", "field \"cycleLength\" must be a whole number, got 2.5"},
        {R"({"cycleLength": 1e12})",
         "field \"cycleLength\" must be a whole number, got 1000000000000.0"},
        {R"({"cycleLength": 10, "x": "abc"})", "field \"x\" must be a number, got \"abc\""},
        {R"({"cycleLength": 10, "x": 1, "stats": {"health": null}})",
         "field \"stats.health\" must be a number, got null"},
        {R"({"cycleLength": 10, "x": 1, "stats": {}})", "missing field \"stats.health\""},
        {R"({"cycleLength": 10, "x": 1, "stats": []})",
         "field \"stats\" must be an object, got []"},
        {"{\n  \"cycleLength\": 10,\n  \"x\": 1,,\n}",
         "parse error at line 3, column 10: syntax error while parsing object key - unexpected "
         "','; "
         "expected string literal"},
        {"[1, 2]", "must hold one JSON object, got array"},
    };
    for (const Case& c : cases) {
        auto reader = Parse(c.text);
        engine::ContentObject root = reader.Root();
        // The reads run in a fixed order, and that order decides which fault counts as the first.
        root.ReadInt("cycleLength", engine::AtLeast(1));
        root.ReadFloat("x");
        // Chained without a check: when stats is missing or of the wrong type, ReadObject still
        // returns an object that can be read from.
        root.ReadObject("stats").ReadDouble("health");
        // No row has this field, so each one has at least one later fault that must not appear in
        // the message.
        root.ReadInt("alsoMissing");
        EXPECT_FALSE(reader.Ok());
        // The whole text is compared, so an added second line would fail too.
        EXPECT_EQ(reader.Error(), prefix + c.expected) << c.text;
    }
}

TEST(ContentReaderTest, ArrayEntriesAreNamedByIndex) {
    auto reader = Parse(R"({"bossList": [{"speed": 1}, {"speed": "fast"}]})");
    for (const auto& boss : reader.Root().ReadObjectArray("bossList")) {
        // The results are dropped because only the error matters. The first entry is fine, so the
        // index in the message must be 1.
        boss.ReadFloat("speed");
    }
    EXPECT_EQ(reader.Error(),
              std::string(kFile) + ": field \"bossList[1].speed\" must be a number, got \"fast\"");
}

// Every bounded read goes through one range check: in range the value comes back, out of range
// the one line names the field, the bounds and the value, and the read gives the minimum.
TEST(ContentReaderTest, RangedReadsNameTheFieldTheRangeAndTheValue) {
    struct Case {
        const char* text;
        // Returning double lets one table hold int, float, double and size results; the int and
        // float values used here convert exactly.
        std::function<double(const engine::ContentObject&)> read;
        double expected;
        std::string error;  // empty: the read succeeds
    };
    using engine::AtLeast;
    const Case cases[] = {
        {R"({"poolSize": 60})",
         [](auto& o) {
             return o.ReadInt("poolSize", {1, 1000});
         },
         60, ""},
        {R"({"poolSize": 1000000000})",
         [](auto& o) {
             // A value above the range gives the minimum, 1, and not the nearer bound of 1000.
             return o.ReadInt("poolSize", {1, 1000});
         },
         1, "poolSize must be between 1 and 1000, got 1000000000"},
        {R"({"poolSize": 0})",
         [](auto& o) {
             return o.ReadInt("poolSize", {1, 1000});
         },
         1, "poolSize must be between 1 and 1000, got 0"},
        {R"({"cycleLength": 0})", [](auto& o) { return o.ReadInt("cycleLength", AtLeast(1)); }, 1,
         "cycleLength must be at least 1, got 0"},
        {R"({"chance": 120.5})",
         [](auto& o) {
             return o.ReadFloat("chance", {0.0f, 100.0f});
         },
         0, "chance must be between 0 and 100, got 120.5"},
        {R"({"rate": 2147483647})",
         [](auto& o) {
             // 2147483647 has no exact float and becomes 2147483648. The message shows the value
             // after conversion, which is the one that was checked.
             return o.ReadFloat("rate", {-10.0f, 10.0f});
         },
         -10, "rate must be between -10 and 10, got 2147483648"},
        {R"({"money": -0.5})", [](auto& o) { return o.ReadDouble("money", AtLeast(0.0)); }, 0,
         "money must be at least 0, got -0.5"},
        // A field left out reads as its fallback; one written is checked like any other.
        {R"({})", [](auto& o) { return o.ReadFloat("baseDamage", AtLeast(0.0f), 25.0f); }, 25, ""},
        {R"({"baseDamage": 40})",
         [](auto& o) { return o.ReadFloat("baseDamage", AtLeast(0.0f), 25.0f); }, 40, ""},
        {R"({"baseDamage": -1})",
         [](auto& o) { return o.ReadFloat("baseDamage", AtLeast(0.0f), 25.0f); }, 0,
         "baseDamage must be at least 0, got -1"},
        {R"({"baseDamage": "a lot"})",
         [](auto& o) { return o.ReadFloat("baseDamage", AtLeast(0.0f), 25.0f); }, 0,
         "field \"baseDamage\" must be a number, got \"a lot\""},
        {R"({"stats": {"speed": 1e9}})",
         [](auto& o) {
             // The path of the nested object is part of the field name in the message.
             return o.ReadObject("stats").ReadFloat("speed", {0.0f, 50.0f});
         },
         0, "stats.speed must be between 0 and 50, got 1e+09"},
        {R"({"coinCount": [3, 1e9]})",
         [](auto& o) {
             // The bounds apply to each component. x = 3 passes, so the message names y.
             return o.ReadVector2("coinCount", {0.0f, 200.0f}).y;
         },
         0, "coinCount.y must be between 0 and 200, got 1e+09"},
        // Arrays are counted before any entry is read.
        {R"({"slots": [{}, {}, {}]})",
         [](auto& o) {
             // An array with a wrong count comes back empty, not cut down to the allowed number.
             return o.ReadObjectArray("slots", {1, 2}).size();
         },
         0, "slots must have between 1 and 2 entries, got 3"},
        {R"({"slots": []})",
         [](auto& o) {
             return o.ReadObjectArray("slots", {1, 2}).size();
         },
         0, "slots must have between 1 and 2 entries, got 0"},
        {R"({"steps": [1, 2]})",
         [](auto& o) {
             // Both bounds are inclusive, so two entries are accepted when the maximum is 2.
             return o.ReadFloatArray("steps", {0, 2}).size();
         },
         2, ""},
        {R"({"names": ["a", "b", "c"]})",
         [](auto& o) {
             return o.ReadTextArray("names", {0, 2}).size();
         },
         0, "names must have between 0 and 2 entries, got 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto reader = Parse(c.text);
        EXPECT_DOUBLE_EQ(c.read(reader.Root()), c.expected);
        // A successful read must leave the error empty, not merely different.
        EXPECT_EQ(reader.Error(), c.error.empty() ? "" : std::string(kFile) + ": " + c.error);
    }
}

TEST(ContentReaderTest, CustomFaultsNameTheField) {
    auto custom = Parse(R"({"list": []})");
    // Fail lets calling code report a rule of its own in the same form: file, field, then the
    // given words.
    custom.Root().Fail("list", "must have at least one entry");
    EXPECT_EQ(custom.Error(), std::string(kFile) + ": list must have at least one entry");
}

TEST(ContentReaderTest, MissingFileIsOneLine) {
    auto reader = engine::ContentReader::Open("/nonexistent/dir/TimerSettings.json");
    EXPECT_FALSE(reader.Ok());
    EXPECT_EQ(reader.Error(),
              "/nonexistent/dir/TimerSettings.json: cannot be opened (No such file or directory)");
    // Reading from a reader that could not open its file must be harmless and must not add a
    // second line.
    reader.Root().ReadInt("anything");
    EXPECT_EQ(reader.Error().find('\n'), std::string::npos);
}

TEST(ContentReaderTest, OpensFilesFromDisk) {
    auto path = std::filesystem::temp_directory_path() / "tierfall_content_reader_test.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Open reads it.
    std::ofstream(path) << R"({"a": 3})";
    auto reader = engine::ContentReader::Open(path);
    // These checks do not stop the test when they fail, so the file is removed either way.
    EXPECT_EQ(reader.Root().ReadInt("a"), 3);
    EXPECT_TRUE(reader.Ok());
    std::filesystem::remove(path);
}
