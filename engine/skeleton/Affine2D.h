// A 2D affine transform (a 2×2 matrix and a translation) as the skeleton composes bones with it:
// parent times local gives a bone's world pose, which keeps non-uniform and mirrored scales
// exact down the chain. Plain value type used by Skeleton and SkeletonAnimation.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine::skeleton {

struct Affine2D {
    // Columns (a, c) and (b, d) are the images of the x and y axes.
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float x = 0.0f;
    float y = 0.0f;

    // The cosine and sine of a turn of that many degrees counter-clockwise, which a bone keeps
    // while its rotation does not change.
    struct Turn {
        float cosine = 1.0f;
        float sine = 0.0f;
        static Turn Of(float degrees);
    };

    // Translate, then rotate (degrees counter-clockwise), then scale: what a bone or an
    // attachment states relative to its parent.
    static Affine2D FromPose(Vector2 position, float rotationDegrees, Vector2 scale) {
        return FromPose(position, Turn::Of(rotationDegrees), scale);
    }
    static Affine2D FromPose(Vector2 position, Turn turn, Vector2 scale);

    Affine2D operator*(const Affine2D& local) const {
        return {a * local.a + b * local.c,     a * local.b + b * local.d,
                c * local.a + d * local.c,     c * local.b + d * local.d,
                a * local.x + b * local.y + x, c * local.x + d * local.y + y};
    }
    Vector2 TransformPoint(Vector2 p) const {
        return {a * p.x + b * p.y + x, c * p.x + d * p.y + y};
    }

    // The pose that a scene transform can hold: position, angle and a per-axis scale. A mirrored
    // matrix gets a negative x scale (so the draw list flips the sprite) rather than a half
    // turn; a shear, which scene transforms cannot hold, is dropped.
    Vector2 Position() const { return {x, y}; }
    float RotationDegrees() const;
    // The same turn as a rotation about the view axis, made without trigonometry: every slot of
    // every skeleton is turned this way each frame.
    Quaternion Rotation() const;
    Vector2 Scale() const;
};

}  // namespace engine::skeleton
