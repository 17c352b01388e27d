/*
 * Blends colours, reads them from hex text and converts them to and from HSV. The two conversions
 * share one layout of the hue circle, six sectors starting at red, so a change to the sector
 * numbering in one must be matched in the other.
 */
#include "engine/math/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // A negative result marks a character that is no hex digit; FromHex then rejects the whole
    // text.
    return -1;
}

}  // namespace

Color Color::Lerp(Color from, Color to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

std::optional<Color> Color::FromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    if (text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    // Alpha starts at 1, so six-digit text gives an opaque colour.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        int high = HexDigit(text[i * 2]);
        int low = HexDigit(text[i * 2 + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // The digits "80" give 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

HSV RGBToHSV(Color color) {
    float maxChannel = std::max({color.r, color.g, color.b});
    float minChannel = std::min({color.r, color.g, color.b});
    float delta = maxChannel - minChannel;
    HSV hsv;
    hsv.v = maxChannel;
    hsv.s = maxChannel > 0.0f ? delta / maxChannel : 0.0f;
    // A grey has no hue; returning here leaves it at 0 and avoids dividing by zero below.
    if (delta <= 0.0f) {
        return hsv;
    }
    float sector;
    if (maxChannel == color.r) {
        sector = (color.g - color.b) / delta;
    } else if (maxChannel == color.g) {
        sector = 2.0f + (color.b - color.r) / delta;
    } else {
        sector = 4.0f + (color.r - color.g) / delta;
    }
    hsv.h = sector / 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) has sector -0.5 and hue -0.083, which
    // wraps to 0.917.
    if (hsv.h < 0.0f) {
        hsv.h += 1.0f;
    }
    return hsv;
}

Color HSVToRGB(HSV hsv) {
    // Keeps only the fraction, so a hue of 1.25 or -0.75 acts as 0.25.
    float h = hsv.h - std::floor(hsv.h);
    float s = std::clamp(hsv.s, 0.0f, 1.0f);
    float v = hsv.v;
    float scaled = h * 6.0f;
    // A tiny negative hue can round to exactly 1 above; the remainder brings sector 6 back to 0,
    // which is red.
    int sector = static_cast<int>(scaled) % 6;
    float f = scaled - std::floor(scaled);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

}  // namespace engine
