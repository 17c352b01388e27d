/*
 * Turns a double into short decimal text and back. Write has the value rounded in scientific form,
 * splits that into sign, digits and exponent, then lays the digits out again as plain or
 * scientific text. Read accepts a text only if one finite number fills it. Digits past the
 * fifteenth are dropped, so a value read back can differ slightly from the one written.
 */
#include "game/Tools/DecimalText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

void DecimalText::Write(double value, std::string& out) {
    out.reserve(kMaxLength);
    if (std::isnan(value)) {
        out = "NaN";
        return;
    }
    if (std::isinf(value)) {
        out = value > 0.0 ? "Infinity" : "-Infinity";
        return;
    }
    // Negative zero is caught here too; further down it would keep its sign and become "-0".
    if (value == 0.0) {
        out = "0";
        return;
    }
    // d.dddddddddddddde±x: the value correctly rounded to 15 significant digits.
    char buffer[64];
    // The precision counts digits after the point, so one less than the total is asked for.
    const char* end = std::to_chars(buffer, buffer + sizeof(buffer), value,
                                    std::chars_format::scientific, kSignificantDigits - 1)
                          .ptr;
    const std::string_view text(buffer, static_cast<size_t>(end - buffer));
    const bool negative = text.front() == '-';
    const size_t e = text.find('e');
    const std::string_view mantissa = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    // from_chars takes no '+' sign.
    const size_t exponentStart = text[e + 1] == '+' ? e + 2 : e + 1;
    int exponent = 0;
    std::from_chars(text.data() + exponentStart, text.data() + text.size(), exponent);

    // At most 15 digits: kept in place, so writing allocates nothing once `out` has room.
    char digitBuffer[kSignificantDigits];
    size_t digitCount = 0;
    digitBuffer[digitCount++] = mantissa.front();
    for (char c : mantissa.substr(2)) {
        digitBuffer[digitCount++] = c;
    }
    std::string_view digits(digitBuffer, digitCount);
    // The value is not zero, so at least the leading digit survives the trimming.
    digits = digits.substr(0, digits.find_last_not_of('0') + 1);

    out.clear();
    if (negative) {
        out += '-';
    }
    if (exponent > -5 && exponent < kSignificantDigits) {
        if (exponent < 0) {
            out += "0.";
            // 0.00012 has digits "12" and exponent -4, so three zeros follow the point.
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const size_t integerDigits = static_cast<size_t>(exponent) + 1;
            if (digits.size() <= integerDigits) {
                out += digits;
                // Puts back trimmed zeros that carry place value: 1200 has digits "12" and
                // exponent 3, so two are added.
                out.append(integerDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, integerDigits);
                out += '.';
                out += digits.substr(integerDigits);
            }
        }
        return;
    }
    out += digits.front();
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) {
        out += '0';
    }
    char exponentDigits[8];
    out.append(
        exponentDigits,
        std::to_chars(exponentDigits, exponentDigits + sizeof(exponentDigits), magnitude).ptr);
}

std::string DecimalText::Write(double value) {
    std::string out;
    Write(value, out);
    return out;
}

std::optional<double> DecimalText::Read(std::string_view text) {
    double value = 0.0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes no leading '+' and no spaces, and the writer produces neither.
    auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    // Parsing stops quietly at the first character that does not fit, so "12x" is refused only by
    // the end check; "inf" and "nan" do parse and need the finite check.
    if (text.empty() || error != std::errc() || end != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}
