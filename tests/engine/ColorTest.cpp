/*
 * Checks colour conversion, hex parsing, blending, gradients and the engine's rounding functions
 * against known values. Hue, saturation and value all run from 0 to 1, so a hue of 1/3 is a third
 * of the way round the colour wheel. The tests are independent of one another and share only
 * ExpectColorNear, which compares the four channels with a small tolerance.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Rounding.h"

namespace {

void ExpectColorNear(engine::Color actual, engine::Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

}  // namespace

TEST(ColorTest, HsvOfKnownColours) {
    struct Case {
        engine::Color rgb;
        engine::HSV hsv;
    };
    // Greys and black have no hue and black no saturation, so both are fixed at 0 rather than left
    // to a division by zero. Orange lies at 30 of 360 degrees, which is 1/12.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 1.0f}},
        {{0.0f, 1.0f, 0.0f}, {1.0f / 3.0f, 1.0f, 1.0f}},
        {{0.0f, 0.0f, 1.0f}, {2.0f / 3.0f, 1.0f, 1.0f}},
        {{1.0f, 0.0f, 1.0f}, {5.0f / 6.0f, 1.0f, 1.0f}},
        {{0.5f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.5f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{1.0f, 0.5f, 0.0f}, {1.0f / 12.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        engine::HSV hsv = engine::RGBToHSV(c.rgb);
        EXPECT_NEAR(hsv.h, c.hsv.h, 1e-6f);
        EXPECT_NEAR(hsv.s, c.hsv.s, 1e-6f);
        EXPECT_NEAR(hsv.v, c.hsv.v, 1e-6f);
        ExpectColorNear(engine::HSVToRGB(hsv), c.rgb);
    }
}

TEST(ColorTest, RoundTripThroughHsvOverManyColours) {
    // Steps of a tenth cover 11 * 11 * 11 = 1331 colours, including greys and ties between two
    // channels, where the choice of the largest channel matters.
    for (int r = 0; r <= 10; ++r) {
        for (int g = 0; g <= 10; ++g) {
            for (int b = 0; b <= 10; ++b) {
                engine::Color color{r / 10.0f, g / 10.0f, b / 10.0f};
                ExpectColorNear(engine::HSVToRGB(engine::RGBToHSV(color)), color);
            }
        }
    }
}

TEST(ColorTest, FromHexAndLerp) {
    // Six digits give an opaque colour (1E is 30, 24 is 36, 33 is 51). Eight digits carry alpha
    // last, and the leading # may be left out.
    EXPECT_EQ(engine::Color::FromHex("#1E2433"),
              (engine::Color{30 / 255.0f, 36 / 255.0f, 51 / 255.0f, 1.0f}));
    EXPECT_EQ(engine::Color::FromHex("ffffff00"), (engine::Color{1.0f, 1.0f, 1.0f, 0.0f}));
    // A wrong number of digits, a character that is not a hex digit and empty text each give no
    // value instead of a partly read colour.
    EXPECT_FALSE(engine::Color::FromHex("#12345").has_value());
    EXPECT_FALSE(engine::Color::FromHex("#12345Z").has_value());
    EXPECT_FALSE(engine::Color::FromHex("").has_value());
    engine::Color black = engine::Color::Black();
    engine::Color white = engine::Color::White();
    ExpectColorNear(engine::Color::Lerp(black, white, 0.25f), {0.25f, 0.25f, 0.25f, 1.0f});
    // The blend factor is clamped, so 3 gives the end colour and not channels above 1.
    EXPECT_EQ(engine::Color::Lerp(black, white, 3.0f), white);
}

TEST(ColorTest, GradientBlendsAndClamps) {
    // Colour and alpha have separate keys. The single alpha key, 0 at time 0.5, holds everywhere,
    // so every result has alpha 0.
    engine::Gradient gradient({{engine::Color{1, 0, 0}, 0.2f}, {engine::Color{0, 1, 0}, 0.6f}},
                              {{0.0f, 0.5f}});
    ExpectColorNear(gradient.Evaluate(0.0f), {1, 0, 0, 0});
    // 0.4 is halfway between the colour keys at 0.2 and 0.6.
    ExpectColorNear(gradient.Evaluate(0.4f), {0.5f, 0.5f, 0, 0});
    ExpectColorNear(gradient.Evaluate(1.0f), {0, 1, 0, 0});
    ExpectColorNear(gradient.Evaluate(5.0f), {0, 1, 0, 0});
    ExpectColorNear(engine::Gradient().Evaluate(0.3f), engine::Color::White());
}

TEST(ColorTest, RoundingHalvesGoToEven) {
    struct Case {
        double value;
        int rounded;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 where rounding away from zero would give 3.
    // The values just beside 2.5 show that only exact halves are treated this way.
    const Case cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},    {-0.5, 0},
                          {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}};
    for (const Case& c : cases) {
        EXPECT_EQ(engine::RoundToInt(c.value), c.rounded) << c.value;
        EXPECT_EQ(engine::RoundToInt(static_cast<float>(c.value)), c.rounded) << c.value;
        EXPECT_EQ(engine::RoundToLong(c.value), c.rounded) << c.value;
    }
    EXPECT_EQ(engine::FloorToInt(2.9f), 2);
    // Floor goes towards minus infinity; a plain cast would give 0.
    EXPECT_EQ(engine::FloorToInt(-0.1f), -1);
    EXPECT_EQ(engine::FloorToLong(1e12 + 0.5), 1000000000000L);
    // Values beyond the integer range saturate instead of being undefined.
    EXPECT_EQ(engine::RoundToInt(1e20f), INT32_MAX);
    EXPECT_EQ(engine::RoundToInt(-1e20), INT32_MIN);
}
