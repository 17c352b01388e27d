#include "game/Tools/Utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/math/Rounding.h"

namespace {

// A non-negative decimal number as its digits and how many of them stand before the point.
struct DecimalDigits {
    std::string digits;
    int integerDigits = 0;
};

// The value's first 15 significant digits, correctly rounded: the precision at which the game's
// number formats look at a double, so 1150 / 1000 counts as the 1.15 that a player reads.
DecimalDigits SignificantDigits(double magnitude) {
    char buffer[64];
    auto end =
        std::to_chars(buffer, buffer + sizeof(buffer), magnitude, std::chars_format::scientific, 14)
            .ptr;
    // Read in place: the digits fit a short string, so this allocates nothing.
    const std::string_view text(buffer, static_cast<size_t>(end - buffer));
    const size_t exponentAt = text.find('e');
    DecimalDigits number;
    number.digits.assign(text.substr(0, 1));
    number.digits.append(text.substr(2, exponentAt - 2));
    const size_t exponentStart = text[exponentAt + 1] == '+' ? exponentAt + 2 : exponentAt + 1;
    int exponent = 0;
    std::from_chars(text.data() + exponentStart, end, exponent);
    number.integerDigits = exponent + 1;
    return number;
}

// Every digit of the value's exact binary expansion (a double has at most 1074 binary, and so
// decimal, fraction digits).
DecimalDigits ExactDigits(double magnitude) {
    static constexpr int kAllFractionDigits = 1080;
    std::string buffer(400 + kAllFractionDigits, '\0');
    auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                             std::chars_format::fixed, kAllFractionDigits)
                   .ptr;
    std::string text(buffer.data(), end);
    size_t point = text.find('.');
    DecimalDigits number;
    number.digits = text.substr(0, point) + text.substr(point + 1);
    number.integerDigits = static_cast<int>(point);
    return number;
}

// Rounds half away from zero to `decimals` fraction digits and writes the number out, dropping
// zero decimals at the end when asked to.
std::string RoundAndWrite(DecimalDigits number, int decimals, bool dropZeroDecimals) {
    std::string& digits = number.digits;
    if (number.integerDigits < 1) {
        digits.insert(0, static_cast<size_t>(1 - number.integerDigits), '0');
        number.integerDigits = 1;
    }
    const size_t keep = static_cast<size_t>(number.integerDigits + decimals);
    if (digits.size() > keep) {
        const bool roundUp = digits[keep] >= '5';
        digits.resize(keep);
        if (roundUp) {
            size_t i = keep;
            while (i > 0 && digits[i - 1] == '9') {
                digits[--i] = '0';
            }
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                ++number.integerDigits;
            } else {
                ++digits[i - 1];
            }
        }
    } else {
        digits.append(keep - digits.size(), '0');
    }
    std::string integer = digits.substr(0, static_cast<size_t>(number.integerDigits));
    std::string fraction = digits.substr(static_cast<size_t>(number.integerDigits));
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
    if (dropZeroDecimals) {
        fraction.erase(fraction.find_last_not_of('0') + 1);
    }
    return fraction.empty() ? integer : integer + "." + fraction;
}

// Writes a finite or non-finite value, with a minus sign only when something non-zero remains.
template <typename DigitsOf>
std::string WriteSigned(double value, int decimals, bool dropZeroDecimals, DigitsOf digitsOf) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    std::string text = RoundAndWrite(digitsOf(std::fabs(value)), decimals, dropZeroDecimals);
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    return value < 0 && !zero ? "-" + text : text;
}

struct MoneyRow {
    double minimumDigits;
    double divisor;
    const char* suffix;
};

constexpr MoneyRow kMoneyRows[] = {
    {19, 1e18, "X"}, {16, 1e15, "Q"}, {13, 1e12, "T"}, {10, 1e9, "B"}, {7, 1e6, "M"}, {4, 1e3, "K"},
};

}  // namespace

std::string Utils::FormatMoney(double value) {
    // Digits before the point; minus infinity for 0 and NaN for negative amounts, which take
    // no suffix.
    const double digits = std::floor(std::log10(value) + 1.0);
    double divisor = 1.0;
    const char* suffix = "";
    for (const MoneyRow& row : kMoneyRows) {
        if (digits >= row.minimumDigits) {
            divisor = row.divisor;
            suffix = row.suffix;
            break;
        }
    }
    return WriteSigned(value / divisor, 1, true, SignificantDigits) + suffix;
}

std::string Utils::FormatMoney(long value) {
    return FormatMoney(static_cast<double>(value));
}

std::string Utils::FormatFixed(double value, int decimals) {
    return WriteSigned(value, std::max(decimals, 0), false, ExactDigits);
}

double Utils::RoundToMultipleOfFive(double number) {
    return engine::RoundHalfToEven(number / 5.0) * 5.0;
}

int Utils::RoundToMultipleOfFive(float number) {
    return RoundToMultiple(number, 5);
}

int Utils::RoundToMultiple(float number, int multiple) {
    if (multiple == 0) {
        return engine::RoundToInt(number);
    }
    const long long product = static_cast<long long>(multiple) *
                              engine::RoundToInt(number / static_cast<float>(multiple));
    return engine::SaturatingCast<int>(static_cast<double>(product));
}

engine::Color Utils::DarkenColor(engine::Color color, float brightness) {
    engine::HSV hsv = engine::RGBToHSV(color);
    hsv.v *= brightness;
    return engine::HSVToRGB(hsv);
}

engine::Quaternion Utils::GetRotationToPoint2D(const engine::Transform& transform,
                                               engine::Vector2 target) {
    engine::Vector2 direction = (target - transform.Position().XY()).Normalized();
    return engine::Quaternion::LookRotation2D(direction);
}

engine::Quaternion Utils::GetRotationToPoint2D(const engine::Transform& transform,
                                               engine::Vector3 target) {
    return GetRotationToPoint2D(transform, target.XY());
}
