/*
 * Reads small JSON texts through the content reader and checks the curves, colours, gradients and
 * vectors that come out, or the exact error text. A test parses its text, asks the root object for
 * a field by name, then looks at the value or at the reader. A failed read does not show in the
 * returned value: the reader holds the error, so it is kept in a variable and asked afterwards.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentReader.h"

namespace {

engine::ContentReader Parse(std::string_view text) {
    return engine::ContentReader::FromText(text, "test.json");
}

}  // namespace

TEST(ContentValuesTest, CurveFullKeysKeepTheirTangents) {
    auto reader = Parse(R"({"c": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
                                 {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]})");
    // With both tangents zero the piece between the keys is 3t² - 2t³: at t = 0.25 that is 0.1875
    // - 0.03125 = 0.15625, where a line would give 0.25.
    engine::Curve curve = reader.Root().ReadCurve("c");
    ASSERT_TRUE(reader.Ok()) << reader.Error();
    // Flat tangents make an ease in and out, not a line.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.15625f);
}

TEST(ContentValuesTest, CurveShortFormRunsStraightBetweenKeys) {
    auto reader = Parse(R"({"c": [[1, 1.12], [10, 1.12], [30, 1.09], [60, 1.08]]})");
    engine::Curve curve = reader.Root().ReadCurve("c");
    ASSERT_TRUE(reader.Ok()) << reader.Error();
    EXPECT_FLOAT_EQ(curve.Evaluate(5.0f), 1.12f);
    // 20 is halfway from key 10 to key 30, so the value is halfway from 1.12 to 1.09.
    EXPECT_NEAR(curve.Evaluate(20.0f), 1.105f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(45.0f), 1.085f, 1e-6f);
    // Outside the keys the nearest end value holds: 100 lies after the last key at 60, and -3
    // before the first at 1.
    EXPECT_FLOAT_EQ(curve.Evaluate(100.0f), 1.08f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-3.0f), 1.12f);

    auto single = Parse(R"({"c": [[0, 2]]})");
    EXPECT_FLOAT_EQ(single.Root().ReadCurve("c").Evaluate(7.0f), 2.0f);
}

TEST(ContentValuesTest, BadCurvesAreRefused) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Key times must strictly rise, so an equal time is refused too. The path in a message leads
    // to the innermost bad element: c[1][1] is the value of the second key.
    const Case cases[] = {
        {R"({"c": []})",
         "test.json: field \"c\" must be a curve: a non-empty array of keys, got []"},
        {R"({"c": [[0, 1], [0, 2]]})",
         "test.json: field \"c[1]\" must come after the key before it, got time 0 after 0"},
        {R"({"c": [[0, 1], [1, "x"]]})",
         "test.json: field \"c[1][1]\" must be a number, got \"x\""},
        {R"({"c": [{"time": 0, "value": 1}]})", "test.json: missing field \"c[0].inTangent\""},
        {R"({"c": [5]})",
         "test.json: field \"c[0]\" must be a key [time, value] or {\"time\", \"value\", "
         "\"inTangent\", \"outTangent\"}, got 5"},
    };
    for (const Case& c : cases) {
        auto reader = Parse(c.text);
        // The result is dropped because the read itself is what sets the error.
        reader.Root().ReadCurve("c");
        EXPECT_EQ(reader.Error(), c.expected);
    }
}

TEST(ContentValuesTest, ColorsFromHexOrChannels) {
    auto reader = Parse(R"({"hex": "#FF8000", "withAlpha": "#00000080",
                            "object": {"r": 0.5, "g": 0.25, "b": 1}, "full": {"r": 0, "g": 0, "b": 0, "a": 0.5}})");
    engine::ContentObject root = reader.Root();
    // Hex 80 is 128, hence 128/255. Without alpha digits or an "a" channel the colour is opaque.
    EXPECT_EQ(root.ReadColor("hex"), (engine::Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    EXPECT_EQ(root.ReadColor("withAlpha"), (engine::Color{0.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    EXPECT_EQ(root.ReadColor("object"), (engine::Color{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(root.ReadColor("full"), (engine::Color{0.0f, 0.0f, 0.0f, 0.5f}));
    EXPECT_TRUE(reader.Ok()) << reader.Error();

    auto bad = Parse(R"({"c": "#GG0000"})");
    bad.Root().ReadColor("c");
    EXPECT_EQ(
        bad.Error(),
        "test.json: field \"c\" must be a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"#GG0000\"");
}

TEST(ContentValuesTest, GradientFromKeys) {
    auto reader = Parse(R"({"g": {"colorKeys": [{"time": 0, "color": "#FF0000"},
                                                {"time": 1, "color": "#0000FF"}],
                                  "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0}]}})");
    engine::Gradient gradient = reader.Root().ReadGradient("g");
    ASSERT_TRUE(reader.Ok()) << reader.Error();
    // Halfway, red has fallen from 1 to 0.5 while blue has risen from 0 to 0.5; alpha comes from
    // its own keys.
    engine::Color middle = gradient.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(middle.r, 0.5f);
    EXPECT_FLOAT_EQ(middle.b, 0.5f);
    EXPECT_FLOAT_EQ(middle.a, 0.5f);
}

TEST(ContentValuesTest, VectorShapesAreChecked) {
    // A third number is refused, not ignored.
    auto reader = Parse(R"({"v": [1, 2, 3]})");
    reader.Root().ReadVector2("v");
    EXPECT_EQ(reader.Error(),
              "test.json: field \"v\" must be [x, y] or {\"x\", \"y\"}, got [1,2,3]");
    auto missing = Parse(R"({"v": {"x": 1}})");
    missing.Root().ReadVector2("v");
    EXPECT_EQ(missing.Error(), "test.json: missing field \"v.y\"");
}
