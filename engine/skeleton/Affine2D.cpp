#include "engine/skeleton/Affine2D.h"

#include <cmath>
#include <numbers>

namespace engine::skeleton {

namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

bool Mirrored(const Affine2D& m) {
    return m.a * m.d - m.b * m.c < 0.0f;
}

}  // namespace

Affine2D::Turn Affine2D::Turn::Of(float degrees) {
    const float radians = degrees * kDegreesToRadians;
    return {std::cos(radians), std::sin(radians)};
}

Affine2D Affine2D::FromPose(Vector2 position, Turn turn, Vector2 scale) {
    return {turn.cosine * scale.x, -turn.sine * scale.y, turn.sine * scale.x,
            turn.cosine * scale.y, position.x,           position.y};
}

float Affine2D::RotationDegrees() const {
    // With a mirror the x axis is taken as reversed, so the angle is that of (-a, -c).
    const float sign = Mirrored(*this) ? -1.0f : 1.0f;
    return std::atan2(sign * c, sign * a) / kDegreesToRadians;
}

Quaternion Affine2D::Rotation() const {
    const float sign = Mirrored(*this) ? -1.0f : 1.0f;
    // The x axis (sign a, sign c) turned a quarter to the left is the up axis the rotation
    // brings (0, 1) to.
    return Quaternion::LookRotation2D({-sign * c, sign * a});
}

Vector2 Affine2D::Scale() const {
    const float xLength = std::sqrt(a * a + c * c);
    if (xLength == 0.0f) {
        return {0.0f, std::sqrt(b * b + d * d)};
    }
    const float scaleX = Mirrored(*this) ? -xLength : xLength;
    return {scaleX, (a * d - b * c) / scaleX};
}

}  // namespace engine::skeleton
