/*
 * Checks the text form of decimal numbers in both directions. Write rounds to fifteen significant
 * digits, so it may lose the last bits of a double, and Read accepts a text only if all of it is
 * one finite number. Together they must be stable: once a value has been written, reading and
 * writing it again gives the same text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/Tools/DecimalText.h"

TEST(DecimalTextTest, WritesFifteenSignificantDigitsInTheGeneralFormat) {
    struct Case {
        double value;
        const char* text;
    };
    // The sum 0.1 + 0.2 is slightly above 0.3 as a double, and fifteen digits round that away.
    // 999999999999999.5 rounds up to a sixteen-digit number, so it changes to the exponent form,
    // as 1e15 does.
    const Case cases[] = {
        {0.0, "0"},
        {30.0, "30"},
        {12.7, "12.7"},
        {0.1 + 0.2, "0.3"},
        {0.4 + 0.4 + 0.4, "1.2"},
        {2.5, "2.5"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {0.000012345, "1.2345E-05"},
        {123456789012345.0, "123456789012345"},
        {123456789012345.25, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {999999999999999.5, "1E+15"},
        {1e15, "1E+15"},
        {1.5e15, "1.5E+15"},
        {1234567890123456789.0, "1.23456789012346E+18"},
        {1e100, "1E+100"},
        {-12.5, "-12.5"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecimalText::Write(c.value), c.text) << "for " << c.value;
    }
}

TEST(DecimalTextTest, ReadsOnlyWholeFiniteNumbers) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Either case of the exponent letter is read, though Write uses the capital. 1E+400 is well
    // formed but beyond the range of a double, so it is refused and not read as infinity.
    const Case cases[] = {
        {"30", 30.0},
        {"12.7", 12.7},
        {"1E+15", 1e15},
        {"1e15", 1e15},
        {"1.5E-05", 1.5e-05},
        {"-3", -3.0},
        {"0.333333333333333", 0.333333333333333},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12,7", std::nullopt},
        {"12.7 ", std::nullopt},
        {" 12.7", std::nullopt},
        {"12.7coins", std::nullopt},
        {"NaN", std::nullopt},
        {"Infinity", std::nullopt},
        {"inf", std::nullopt},
        {"1E+400", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecimalText::Read(c.text), c.value) << "for \"" << c.text << "\"";
    }
}

TEST(DecimalTextTest, WrittenTextReadsBackToTheSameText) {
    // A balance survives any number of saves and loads unchanged once it has been saved.
    for (double value : {0.1 + 0.2, 1.0 / 3.0, 12.7, 987654.321, 1e15 + 3.0, 4.2e17, 7.5e-06}) {
        const std::string text = DecimalText::Write(value);
        std::optional<double> read = DecimalText::Read(text);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_EQ(DecimalText::Write(*read), text);
        // The first write may shift the value: 1e15 + 3 has sixteen digits and becomes 1E+15, a
        // relative change of 3e-15, within the tolerance.
        EXPECT_NEAR(*read, value, std::fabs(value) * 1e-14);
    }
}

// A caller writing into one string every frame (the saved money) never makes it grow: the first
// write gives it room for the longest text, which the longest cases fill without passing.
TEST(DecimalTextTest, TheLongestTextsFitTheRoomOfTheFirstWrite) {
    const double longest[] = {
        -1.23456789012345e-300,  // sign, 15 digits, a point, a three-digit exponent
        -0.000123456789012345,   // sign, a point after four zeros, 15 digits
        -123456789012345.0,
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::denorm_min(),
    };
    std::string out;
    DecimalText::Write(1.0, out);
    // An unchanged data pointer after each later write shows that the string did not move to a
    // larger buffer.
    const char* room = out.data();
    for (double value : longest) {
        DecimalText::Write(value, out);
        EXPECT_LE(out.size(), DecimalText::kMaxLength) << out;
        EXPECT_EQ(out.data(), room) << "the text moved for " << out;
        EXPECT_EQ(out, DecimalText::Write(value));
    }
    // The sign, sixteen characters of digits and point, and E-300 make 22, so the limit is reached
    // exactly and has no slack.
    EXPECT_EQ(DecimalText::Write(-1.23456789012345e-300).size(), DecimalText::kMaxLength);
}
