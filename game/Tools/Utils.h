// Small helpers shared across the game: the money text of counters and buttons, rounding of
// prices to multiples of five, darkening a colour for pressed buttons, and the turn of a tower
// or bullet toward a point. Number text always uses a point as decimal separator: the game
// writes numbers in the invariant culture, whatever the player's language.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"

class Utils {
public:
    // "999", "1K", "1.3K", "1.5M", ... up to "X" (10^18): at most one decimal, rounded half away
    // from zero, the suffix chosen from the digits before rounding (999999 gives "1000K").
    static std::string FormatMoney(double value);
    static std::string FormatMoney(long value);
    // Fixed-point text with exactly `decimals` decimals, rounded half away from zero on the exact
    // value ("{0:F4}" of the balance reports).
    static std::string FormatFixed(double value, int decimals);

    // Nearest multiple of five, halves to the even multiple (12.5 gives 10, 17.5 gives 20).
    static double RoundToMultipleOfFive(double number);
    static int RoundToMultipleOfFive(float number);
    // Nearest multiple of `multiple`, halves to even. A multiple of 0 has no multiples to round
    // to, so the number is only rounded to an integer.
    static int RoundToMultiple(float number, int multiple);

    // The colour with its HSV value scaled by `brightness`; the result is opaque.
    static engine::Color DarkenColor(engine::Color color, float brightness);

    // The rotation about the screen normal that turns the object's up axis toward `target`.
    static engine::Quaternion GetRotationToPoint2D(const engine::Transform& transform,
                                                   engine::Vector2 target);
    static engine::Quaternion GetRotationToPoint2D(const engine::Transform& transform,
                                                   engine::Vector3 target);
};
