// Unit quaternion for object rotations. The 2D game only turns about the screen normal (z), but
// transforms keep a full rotation so that composing parent and child stays exact.
#pragma once

#include "engine/math/Vector.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion Identity() { return {}; }
    // Rotation of `degrees` counter-clockwise about the screen normal.
    static Quaternion FromZDegrees(float degrees);
    // Rotation that keeps the forward axis on world forward (0, 0, 1) and turns the up axis
    // (0, 1, 0) toward `up` in the plane.
    static Quaternion LookRotation2D(Vector2 up);
    // Angle about z in degrees, in (-180, 180].
    float ZDegrees() const;

    // Inline: every world position of every object goes through these, many times a frame.
    constexpr Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    constexpr Vector3 operator*(const Vector3& v) const {
        // Most objects are not turned: their rotation leaves a point exactly where it is.
        if (x == 0.0f && y == 0.0f && z == 0.0f) {
            return v;
        }
        Vector3 q{x, y, z};
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static float AngleDegrees(const Quaternion& a, const Quaternion& b);
};

}  // namespace engine
