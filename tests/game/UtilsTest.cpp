/*
 * Checks the Utils helpers for numbers, colours and rotations, mostly with tables of inputs and
 * expected results. The tables pin down which way each helper rounds: the two formatters take a
 * half away from zero, the multiples take it to the even neighbour. The tests share no state, and
 * only the rotation test needs a runtime, for a transform to turn.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/Tools/Utils.h"

TEST(UtilsTest, FormatMoney) {
    struct Case {
        double value;
        const char* text;
    };
    // The value is divided by the thousand its suffix stands for and shown with at most one
    // decimal: 7.77e15 becomes 7.77, then "7.8Q". X is the last suffix, so 1.23e21 keeps growing
    // in front of it as 1230.
    const Case cases[] = {
        {999, "999"},       {1000, "1K"},      {1250, "1.3K"},  // 1.25 rounds away from zero
        {1150, "1.2K"},  // the quotient counts as the 1.15 a player reads, not its binary value
        {1049, "1K"},    // a zero decimal is dropped
        {1.5e6, "1.5M"},    {999999, "1000K"},  // the suffix comes from the digits before rounding
        {999.96, "1000"},   {0, "0"},          {0.5, "0.5"},     {0.04, "0"},       {0.05, "0.1"},
        {12.34, "12.3"},    {1e9, "1B"},       {2.5e12, "2.5T"}, {7.77e15, "7.8Q"}, {1e18, "1X"},
        {1.23e21, "1230X"}, {-1500, "-1500"},  // negative amounts take no suffix
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::FormatMoney(c.value), c.text) << c.value;
    }
    EXPECT_EQ(Utils::FormatMoney(1250L), "1.3K");
    // The largest 64-bit signed number, about 9.22e18, must pass through the integer overload
    // without overflowing.
    EXPECT_EQ(Utils::FormatMoney(9223372036854775807L), "9.2X");
}

TEST(UtilsTest, FormatFixedRoundsTheExactValueHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // 0.03125 and 2.5 are exact in binary, so they are true halves and go up. A negative number
    // that rounds to zero loses its sign, and twenty decimals show what is really stored for 0.1.
    const Case cases[] = {
        {10, 4, "10.0000"},
        {0.03125, 4, "0.0313"},
        {1.23456789, 4, "1.2346"},
        {2.5, 0, "3"},
        {-1.5, 4, "-1.5000"},
        {-0.00001, 4, "0.0000"},
        {0.1, 20, "0.10000000000000000555"},
        {1e20, 2, "100000000000000000000.00"},
        {2.00005, 4, "2.0000"},  // just below the half in binary
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::FormatFixed(c.value, c.decimals), c.text) << c.value;
    }
}

TEST(UtilsTest, MultiplesOfFiveHalvesToEven) {
    struct Case {
        double number;
        double expected;
    };
    // The number is divided by five, rounded and multiplied back: 12.5 gives 2.5, then 2, then 10,
    // while 17.5 gives 3.5, then 4, then 20.
    const Case cases[] = {{2.5, 0},     {7.5, 10},  {12.5, 10}, {17.5, 20},   {7.4, 5},
                          {-12.5, -10}, {22.5, 20}, {0, 0},     {123.4, 125}, {1e15 + 2.5, 1e15}};
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::RoundToMultipleOfFive(c.number), c.expected) << c.number;
        // The float overload is compared as an int, so the case near 1e15 is left out: it does not
        // fit an int, and a float cannot hold its half.
        if (std::fabs(c.number) < 1e6) {
            EXPECT_EQ(Utils::RoundToMultipleOfFive(static_cast<float>(c.number)),
                      static_cast<int>(c.expected))
                << c.number;
        }
    }
}

TEST(UtilsTest, RoundToMultiple) {
    EXPECT_EQ(Utils::RoundToMultiple(7.0f, 2), 8);    // 3.5 → 4
    EXPECT_EQ(Utils::RoundToMultiple(5.0f, 2), 4);    // 2.5 → 2
    EXPECT_EQ(Utils::RoundToMultiple(-7.0f, 2), -8);  // -3.5 → -4
    EXPECT_EQ(Utils::RoundToMultiple(149.0f, 100), 100);
    // A multiple of zero does not divide; the number is rounded to a whole one instead.
    EXPECT_EQ(Utils::RoundToMultiple(13.5f, 0), 14);
    // A result beyond the range of int is held at its largest value.
    EXPECT_EQ(Utils::RoundToMultiple(1e10f, 5), INT_MAX);
}

TEST(UtilsTest, DarkenColorScalesValueAndIsOpaque) {
    struct Case {
        engine::Color in;
        float brightness;
        engine::Color out;
    };
    // Scaling the value leaves hue and saturation alone, so each channel is multiplied by the
    // brightness: 0.2, 0.4, 0.6 at 0.5 becomes 0.1, 0.2, 0.3. The input's alpha is ignored.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f, 0.3f}, 0.5f, {0.5f, 0.0f, 0.0f, 1.0f}},
        {{1.0f, 1.0f, 1.0f, 0.0f}, 0.8f, {0.8f, 0.8f, 0.8f, 1.0f}},
        {{0.2f, 0.4f, 0.6f, 0.5f}, 0.5f, {0.1f, 0.2f, 0.3f, 1.0f}},
        {{0.2f, 0.4f, 0.6f, 1.0f}, 1.0f, {0.2f, 0.4f, 0.6f, 1.0f}},
    };
    for (const Case& c : cases) {
        engine::Color out = Utils::DarkenColor(c.in, c.brightness);
        EXPECT_NEAR(out.r, c.out.r, 1e-6f);
        EXPECT_NEAR(out.g, c.out.g, 1e-6f);
        EXPECT_NEAR(out.b, c.out.b, 1e-6f);
        EXPECT_EQ(out.a, 1.0f);
    }
}

TEST(UtilsTest, RotationToPointTurnsUpTowardTheTarget) {
    engine::Runtime runtime({.echoLog = false});
    engine::SceneObject& object = runtime.CreateObject("tower");
    engine::Transform& transform = object.GetTransform();
    transform.SetPosition({1.0f, 1.0f, 0.0f});
    const engine::Vector2 targets[] = {{1, 3}, {0, 1}, {2, 0}, {-4, -2}, {1.5f, 1.0f}};
    for (engine::Vector2 target : targets) {
        // The transform keeps the rotation from the previous target, so the result must not depend
        // on where it pointed before.
        transform.SetRotation(Utils::GetRotationToPoint2D(transform, target));
        engine::Vector2 expected = (target - engine::Vector2{1, 1}).Normalized();
        engine::Vector3 up = transform.Up();
        EXPECT_NEAR(up.x, expected.x, 1e-5f);
        EXPECT_NEAR(up.y, expected.y, 1e-5f);
        engine::Vector3 forward = transform.Rotation() * engine::Vector3{0, 0, 1};
        // Forward stays on the z axis, so the object turns within the plane and is not flipped
        // over.
        EXPECT_NEAR(forward.z, 1.0f, 1e-5f);
    }
    // A 3D target only counts in the plane.
    EXPECT_EQ(Utils::GetRotationToPoint2D(transform, engine::Vector3{0, 1, 9}),
              Utils::GetRotationToPoint2D(transform, engine::Vector2{0, 1}));
    // From (1, 1) the target (0, 1) lies straight to the left, a quarter turn counterclockwise
    // from up.
    EXPECT_NEAR(Utils::GetRotationToPoint2D(transform, engine::Vector2{0, 1}).ZDegrees(), 90.0f,
                1e-4f);
}
