// The value a tween animates, kept as up to four floats so that every pooled tween has the same
// shape whatever it animates; TweenTraits packs and unpacks the typed values the game passes in.
// Quaternions blend by slerp, everything else channel by channel.
#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

enum class TweenValueKind : uint8_t { Float, Vector2, Vector3, Quaternion, Color };

struct TweenValue {
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    // The point at `t` of the way from `a` to `b`; t outside 0..1 overshoots (Back, Elastic),
    // except for quaternions, whose slerp stays between the two rotations.
    static TweenValue Interpolate(TweenValueKind kind, const TweenValue& a, const TweenValue& b,
                                  float t) {
        if (kind == TweenValueKind::Quaternion) {
            return Slerp(a, b, t);
        }
        // Weighted on both sides so that t = 0 and t = 1 give the ends exactly.
        TweenValue out;
        for (int i = 0; i < 4; ++i) {
            out.v[i] = a.v[i] * (1.0f - t) + b.v[i] * t;
        }
        return out;
    }
    static TweenValue Slerp(const TweenValue& a, const TweenValue& b, float t);
    // How far apart two values are: the length of the difference, or the angle in degrees
    // between two rotations. Speed-based tweens divide it by their speed.
    static float Distance(TweenValueKind kind, const TweenValue& a, const TweenValue& b);
    // a + b * scale, channel by channel (punches offset the start value this way).
    static TweenValue AddScaled(const TweenValue& a, const TweenValue& b, float scale);
};

template <class T>
struct TweenTraits;

template <>
struct TweenTraits<float> {
    static constexpr TweenValueKind kKind = TweenValueKind::Float;
    static TweenValue Pack(float f) { return {{f, 0.0f, 0.0f, 0.0f}}; }
    static float Unpack(const TweenValue& t) { return t.v[0]; }
};

template <>
struct TweenTraits<Vector2> {
    static constexpr TweenValueKind kKind = TweenValueKind::Vector2;
    static TweenValue Pack(Vector2 p) { return {{p.x, p.y, 0.0f, 0.0f}}; }
    static Vector2 Unpack(const TweenValue& t) { return {t.v[0], t.v[1]}; }
};

template <>
struct TweenTraits<Vector3> {
    static constexpr TweenValueKind kKind = TweenValueKind::Vector3;
    static TweenValue Pack(Vector3 p) { return {{p.x, p.y, p.z, 0.0f}}; }
    static Vector3 Unpack(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2]}; }
};

template <>
struct TweenTraits<Quaternion> {
    static constexpr TweenValueKind kKind = TweenValueKind::Quaternion;
    static TweenValue Pack(Quaternion q) { return {{q.x, q.y, q.z, q.w}}; }
    static Quaternion Unpack(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }
};

template <>
struct TweenTraits<Color> {
    static constexpr TweenValueKind kKind = TweenValueKind::Color;
    static TweenValue Pack(Color c) { return {{c.r, c.g, c.b, c.a}}; }
    static Color Unpack(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }
};

}  // namespace engine
