// An RGBA colour with float channels in 0..1, as tints, banners and gradients use it.
// Plain data; conversions to and from HSV and hex text live beside it.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Channel-wise blend, t clamped to 0..1.
    static Color Lerp(Color from, Color to, float t);
    // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); nothing for any other text.
    static std::optional<Color> FromHex(std::string_view text);
};

// Hue, saturation and value, each in 0..1 (hue 1 wraps to red like hue 0).
struct HSV {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
};

HSV RGBToHSV(Color color);
// Alpha is not part of HSV, so the result is opaque.
Color HSVToRGB(HSV hsv);

}  // namespace engine
