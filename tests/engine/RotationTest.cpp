#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/skeleton/Affine2D.h"

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

constexpr float kPi = 3.14159265358979f;

// Two rotations are the same when they move the axes the same way (q and -q both count).
void ExpectSameTurn(const Quaternion& actual, const Quaternion& expected) {
    for (Vector3 axis : {Vector3{1.0f, 0.0f, 0.0f}, Vector3{0.0f, 1.0f, 0.0f}}) {
        const Vector3 a = actual * axis;
        const Vector3 e = expected * axis;
        EXPECT_NEAR(a.x, e.x, 1e-5f);
        EXPECT_NEAR(a.y, e.y, 1e-5f);
        EXPECT_NEAR(a.z, e.z, 1e-5f);
    }
}

// Turning toward a direction is the turn by the direction's angle from up, for every
// direction: the four axes, between them, the half turn and just short of it.
TEST(RotationTest, LookingAlongADirectionTurnsUpOntoIt) {
    std::vector<float> degrees{0, 30, 90, 135, 179.99f, 180, -179.99f, -90, -45};
    for (float angle : degrees) {
        SCOPED_TRACE(angle);
        const float radians = angle * kPi / 180.0f;
        const Vector2 up{-std::sin(radians), std::cos(radians)};
        const Quaternion q = Quaternion::LookRotation2D(up * 3.0f);
        ExpectSameTurn(q, Quaternion::FromZDegrees(angle));
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
        // As from the angle itself: w is never negative, so blends take the short way.
        EXPECT_GE(q.w, 0.0f);
    }
    EXPECT_EQ(Quaternion::LookRotation2D({0.0f, 0.0f}), Quaternion::Identity());
}

// A skeleton slot's matrix gives the turn its angle names, scaled, squashed or mirrored.
TEST(RotationTest, AMatrixGivesTheTurnOfItsAngle) {
    for (float angle : {0.0f, 40.0f, 180.0f, -120.0f}) {
        for (Vector2 scale : {Vector2{1.0f, 1.0f}, Vector2{2.5f, 0.5f}, Vector2{-1.0f, 1.0f}}) {
            SCOPED_TRACE(angle);
            const float r = angle * kPi / 180.0f;
            engine::skeleton::Affine2D m;
            m.a = std::cos(r) * scale.x;
            m.c = std::sin(r) * scale.x;
            m.b = -std::sin(r) * scale.y;
            m.d = std::cos(r) * scale.y;
            ExpectSameTurn(m.Rotation(), Quaternion::FromZDegrees(m.RotationDegrees()));
        }
    }
}

}  // namespace
