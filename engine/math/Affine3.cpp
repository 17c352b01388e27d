/*
 * Builds the affine map of a pose and its inverse. Both first expand the quaternion into its three
 * rotated axes. The forward map stretches these columns by the scale, while the inverse turns them
 * into rows and applies reciprocal scales.
 */
#include "engine/math/Affine3.h"

namespace engine {

namespace {

// The rotation matrix of a unit quaternion, by columns.
struct RotationColumns {
    Vector3 x;
    Vector3 y;
    Vector3 z;

    // The quaternion must have unit length, or the columns are no pure rotation. A half turn about
    // z, (0, 0, 1, 0), has zz = 1 and gives x = (-1, 0, 0) and y = (0, -1, 0).
    explicit RotationColumns(Quaternion q) {
        const float xx = q.x * q.x;
        const float yy = q.y * q.y;
        const float zz = q.z * q.z;
        const float xy = q.x * q.y;
        const float xz = q.x * q.z;
        const float yz = q.y * q.z;
        const float wx = q.w * q.x;
        const float wy = q.w * q.y;
        const float wz = q.w * q.z;
        x = {1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy)};
        y = {2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx)};
        z = {2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy)};
    }
};

// Zero in place of an infinite reciprocal keeps a flattened axis from spreading NaN through the
// inverse.
float InverseOrZero(float s) {
    return s != 0.0f ? 1.0f / s : 0.0f;
}

}  // namespace

Affine3 Affine3::FromPose(Vector3 position, Quaternion rotation, Vector3 scale) {
    const RotationColumns r(rotation);
    return {r.x * scale.x, r.y * scale.y, r.z * scale.z, position};
}

Affine3 Affine3::InverseOfPose(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Undo the translation, then the rotation (its transpose: the rows of the rotation become
    // the columns), then the scale.
    const RotationColumns r(rotation);
    const Vector3 inverseScale{InverseOrZero(scale.x), InverseOrZero(scale.y),
                               InverseOrZero(scale.z)};
    Affine3 inverse;
    inverse.xAxis = Vector3::Scale(inverseScale, {r.x.x, r.y.x, r.z.x});
    inverse.yAxis = Vector3::Scale(inverseScale, {r.x.y, r.y.y, r.z.y});
    inverse.zAxis = Vector3::Scale(inverseScale, {r.x.z, r.y.z, r.z.z});
    // Runs after the axes are set, because the position itself must go through the finished
    // inverse linear part.
    inverse.translation = -inverse.ApplyLinear(position);
    return inverse;
}

}  // namespace engine
