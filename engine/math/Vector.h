// Two- and three-component float vectors: positions, offsets and scales of the 2D world.
// The world is a plane (x right, y up); z only orders depth and is mostly zero.
#pragma once

#include <cmath>

namespace engine {

// A plain value: the arithmetic operators return new vectors, and only the compound assignments
// change the one they are called on.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked, so callers rule out zero first, as Normalized does with its
    // length threshold.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    // Compares the floats exactly, without tolerance: results that differ only by rounding are
    // unequal.
    constexpr bool operator==(const Vector2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, which is enough for finding the nearer of two points or testing for
    // zero.
    constexpr float SqrLength() const { return x * x + y * y; }
    // Zero for a (near) zero vector, as game code expects of a direction to nowhere.
    Vector2 Normalized() const {
        float len = Length();
        return len > 1e-5f ? *this / len : Vector2{};
    }
    // With a unit vector b this is the signed length of a along b, which is how PolylinePath
    // projects a point onto a segment.
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
    // Unlike the float and Color versions, t is not clamped: from x = 0 to x = 10, t = 1.5 gives
    // 15.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

// Follows the same rules as Vector2, with z taking part in lengths, distances and equality, so two
// points that differ only in depth are neither equal nor at distance zero.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Being implicit, this lets a Vector2 be passed where a Vector3 is expected, placing it at
    // depth 0; XY() goes back and loses z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: widening is natural

    constexpr Vector2 XY() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float len = Length();
        // (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8); a vector no longer than 1e-5 becomes
        // zero instead of being divided by a tiny length.
        return len > 1e-5f ? *this / len : Vector3{};
    }
    // Multiplies component by component; Affine3 uses it to apply the inverse scale.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters: x cross y is (0, 0, 1), and swapping the two negates the result.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
};

}  // namespace engine
