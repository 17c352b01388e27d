// The text form in which the game saves decimal numbers ("Money", "MaxReachedValue"): invariant
// format with a point as decimal separator and no grouping, in the general format of up to 15
// significant digits ("12.7", "0.3", "1E+15"), and the strict reading of that text back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class DecimalText {
public:
    static constexpr int kSignificantDigits = 15;
    // The longest text Write gives: a sign, 15 digits, a point and a five-character exponent
    // ("-1.23456789012345E-300"), or a point, four zeros and 15 digits.
    static constexpr size_t kMaxLength = 22;

    // Plain decimals for exponents from -4 to 14, scientific notation with an at least two-digit
    // exponent beyond ("1E+15", "1.5E-07"); trailing zeros are dropped. Non-finite values give
    // "NaN", "Infinity" or "-Infinity", which Read refuses.
    static std::string Write(double value);
    // The same into `out`, reusing its room: a caller writing every frame keeps one string, which
    // is given room for the longest text at the first write and never grows after.
    static void Write(double value, std::string& out);
    // The number the whole text spells in that format (either case of the exponent letter, an
    // optional exponent sign); nothing for empty text, stray characters, or a value that is not
    // finite.
    static std::optional<double> Read(std::string_view text);
};
