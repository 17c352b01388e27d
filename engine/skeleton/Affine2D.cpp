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

Affine2D Affine2D::FromPose(Vector2 position, float rotationDegrees, Vector2 scale) {
    const float radians = rotationDegrees * kDegreesToRadians;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return {cosine * scale.x, -sine * scale.y, sine * scale.x,
            cosine * scale.y, position.x,      position.y};
}

Affine2D Affine2D::operator*(const Affine2D& local) const {
    return {a * local.a + b * local.c,     a * local.b + b * local.d,
            c * local.a + d * local.c,     c * local.b + d * local.d,
            a * local.x + b * local.y + x, c * local.x + d * local.y + y};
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
