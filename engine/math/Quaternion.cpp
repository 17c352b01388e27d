#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
}  // namespace

Quaternion Quaternion::FromZDegrees(float degrees) {
    float half = degrees * kDegToRad * 0.5f;
    return {0.0f, 0.0f, std::sin(half), std::cos(half)};
}

Quaternion Quaternion::LookRotation2D(Vector2 up) {
    Vector2 dir = up.Normalized();
    if (dir.SqrLength() == 0.0f) {
        return Identity();
    }
    // Up (0, 1) turned by angle a is (-sin a, cos a). The half-angle rotation follows without
    // trigonometry: (sin a/2, cos a/2) points along (sin a, 1 + cos a), and also along
    // (1 - cos a, sin a), which stays exact near the half turn where 1 + cos a vanishes. The
    // sign is chosen so that w is not negative, as for an angle in (-180, 180]: blends between
    // two such rotations take the short way. Every bullet and every aiming tower turns this way
    // each frame.
    const float sine = -dir.x;
    const float cosine = dir.y;
    const float flip = cosine <= 0.0f && sine < 0.0f ? -1.0f : 1.0f;
    const float halfSine = flip * (cosine > 0.0f ? sine : 1.0f - cosine);
    const float halfCosine = flip * (cosine > 0.0f ? 1.0f + cosine : sine);
    const float inverseLength = 1.0f / std::sqrt(halfSine * halfSine + halfCosine * halfCosine);
    return {0.0f, 0.0f, halfSine * inverseLength, halfCosine * inverseLength};
}

float Quaternion::ZDegrees() const {
    // Angle of the rotated x axis in the plane.
    Vector3 right = (*this) * Vector3{1.0f, 0.0f, 0.0f};
    return std::atan2(right.y, right.x) * kRadToDeg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    Quaternion end = b;
    if (dot < 0.0f) {
        dot = -dot;
        end = {-b.x, -b.y, -b.z, -b.w};
    }
    float wa = 1.0f - t;
    float wb = t;
    if (dot < 0.9995f) {
        float theta = std::acos(dot);
        float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    Quaternion r{a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb,
                 a.w * wa + end.w * wb};
    float len = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    return {r.x / len, r.y / len, r.z / len, r.w / len};
}

float Quaternion::AngleDegrees(const Quaternion& a, const Quaternion& b) {
    float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(dot, 1.0f)) * kRadToDeg;
}

}  // namespace engine
