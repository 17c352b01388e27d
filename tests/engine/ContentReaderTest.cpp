#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ContentReader.h"

namespace {

constexpr const char* kFile = "content/settings/BalanceSettings.json";

engine::ContentReader Parse(std::string_view text) {
    return engine::ContentReader::FromText(text, kFile);
}

}  // namespace

TEST(ContentReaderTest, ReadsTypedFieldsAndNestedObjects) {
    auto reader = Parse(R"({
        // designers leave notes
        "count": 5, "whole": 7.0, "ratio": 1.25, "money": 12345678901.5, "on": true,
        "name": "basic_green", "margin": [0.5, 0.8], "offset": {"x": 1, "y": 2, "z": 3},
        "stats": {"health": 50}, "chances": [75, 25], "names": ["a", "b"],
        "list": [{"unlockWave": 1}, {"unlockWave": 3}]
    })");
    engine::ContentObject root = reader.Root();
    EXPECT_EQ(root.ReadInt("count"), 5);
    EXPECT_EQ(root.ReadInt("whole"), 7);
    EXPECT_FLOAT_EQ(root.ReadFloat("ratio"), 1.25f);
    EXPECT_DOUBLE_EQ(root.ReadDouble("money"), 12345678901.5);
    EXPECT_TRUE(root.ReadBool("on"));
    EXPECT_EQ(root.ReadText("name"), "basic_green");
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
        root.ReadIntAtLeast("cycleLength", 1);
        root.ReadFloat("x");
        root.ReadObject("stats").ReadDouble("health");
        root.ReadInt("alsoMissing");
        EXPECT_FALSE(reader.Ok());
        EXPECT_EQ(reader.Error(), prefix + c.expected) << c.text;
    }
}

TEST(ContentReaderTest, ArrayEntriesAreNamedByIndex) {
    auto reader = Parse(R"({"bossList": [{"speed": 1}, {"speed": "fast"}]})");
    for (const auto& boss : reader.Root().ReadObjectArray("bossList")) {
        boss.ReadFloat("speed");
    }
    EXPECT_EQ(reader.Error(),
              std::string(kFile) + ": field \"bossList[1].speed\" must be a number, got \"fast\"");
}

TEST(ContentReaderTest, RangeChecksAndCustomFaults) {
    auto reader = Parse(R"({"chance": 120.5})");
    EXPECT_EQ(reader.Root().ReadFloatInRange("chance", 0.0f, 100.0f), 0.0f);
    EXPECT_EQ(reader.Error(), std::string(kFile) + ": chance must be between 0 and 100, got 120.5");

    auto custom = Parse(R"({"list": []})");
    custom.Root().Fail("list", "must have at least one entry");
    EXPECT_EQ(custom.Error(), std::string(kFile) + ": list must have at least one entry");
}

TEST(ContentReaderTest, MissingFileIsOneLine) {
    auto reader = engine::ContentReader::Open("/nonexistent/dir/TimerSettings.json");
    EXPECT_FALSE(reader.Ok());
    EXPECT_EQ(reader.Error(),
              "/nonexistent/dir/TimerSettings.json: cannot be opened (No such file or directory)");
    reader.Root().ReadInt("anything");
    EXPECT_EQ(reader.Error().find('\n'), std::string::npos);
}

TEST(ContentReaderTest, OpensFilesFromDisk) {
    auto path = std::filesystem::temp_directory_path() / "tierfall_content_reader_test.json";
    std::ofstream(path) << R"({"a": 3})";
    auto reader = engine::ContentReader::Open(path);
    EXPECT_EQ(reader.Root().ReadInt("a"), 3);
    EXPECT_TRUE(reader.Ok());
    std::filesystem::remove(path);
}
