// Position, rotation and scale of a scene object relative to its parent, owned by the object. The
// world values compose the parent chain and are cached until the transform or an ancestor
// changes: every system reads them every frame, and most objects do not move between reads.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/math/Affine3.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        if (SameBits(localPosition_, p)) {
            return;
        }
        localPosition_ = p;
        ForgetWorld();
    }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion r) {
        if (SameBits(localRotation_, r)) {
            return;
        }
        localRotation_ = r;
        ForgetWorld();
    }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        if (SameBits(localScale_, s)) {
            return;
        }
        localScale_ = s;
        ForgetWorld();
    }

    Vector3 Position() const { return Knows(kPosition) ? world_.position : ComputePosition(); }
    void SetPosition(Vector3 world);
    Quaternion Rotation() const { return Knows(kRotation) ? world_.rotation : ComputeRotation(); }
    void SetRotation(Quaternion world);
    // Both at once, as SetPosition then SetRotation would leave them, forgetting the world
    // values once.
    void SetPositionAndRotation(Vector3 world, Quaternion worldRotation);
    Vector3 LossyScale() const { return Knows(kScale) ? world_.scale : ComputeScale(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // The object's up axis in the world (its local y).
    Vector3 Up() const { return Rotation() * Vector3{0.0f, 1.0f, 0.0f}; }

    // Grows each time the world position is worked out anew, which every change of this
    // transform's local values or an ancestor's (or a re-parenting) calls for: a reader that kept
    // the value it saw can tell whether the pose may have moved since without comparing it.
    std::uint64_t WorldPoseVersion() const {
        Position();
        return world_.positionVersion;
    }

    SceneObject& Owner() const { return owner_; }

private:
    // The owner marks the world values stale when the object changes parents.
    friend class SceneObject;

    // Cache of the world values. Each is worked out from the parent's on its first use after a
    // change and kept until this transform's local values, an ancestor's or the parent change; a
    // change forgets them all here and below. Invariant: a transform that knows none of its
    // values has descendants that know none either (working out a value works out the parent's
    // first), so forgetting stops there, and it visits the children only if one of them has
    // worked out a value since the last change (kChildKnows). The two maps of the whole chain
    // serve the children, whose positions and points cross the ancestors in one step; a
    // transform's own step is applied from its local values as the plain chain would. Rotation
    // and scale compose exactly as the chain does, points agree with it within rounding.
    enum Value : std::uint8_t {
        kPosition = 1,
        kRotation = 2,
        kScale = 4,
        kToWorld = 8,
        kFromWorld = 16,
        kChildKnows = 32,
    };
    // The flags first, beside the local values: every local change reads them, and most reads
    // want the position, rotation or scale, so the large maps come last.
    struct WorldCache {
        std::uint8_t known = 0;  // the Values up to date
        Vector3 position{};
        Quaternion rotation{};
        Vector3 scale = Vector3::One();
        std::uint64_t positionVersion = 0;
        Affine3 toWorld;
        Affine3 fromWorld;
    };

    bool Knows(Value value) const { return (world_.known & value) != 0; }
    // Inline: skeletons set every part's local values every frame, and most of those parts are
    // read by nobody in between.
    // Set again to the very value it holds, a transform keeps what it knows (labels are kept
    // upright and parts put back at rest every frame). Bits, not ==, so that a zero changing
    // sign still counts as a change.
    template <class T>
    static bool SameBits(const T& held, const T& value) {
        return std::memcmp(&held, &value, sizeof(T)) == 0;
    }
    void ForgetWorld() {
        if (world_.known != 0) {
            ForgetKnownWorld();
        }
    }
    void ForgetKnownWorld();
    Vector3 ComputePosition() const;
    Quaternion ComputeRotation() const;
    Vector3 ComputeScale() const;
    const Affine3& ToWorld() const;
    const Affine3& FromWorld() const;
    const Transform* ParentTransform() const;
    // The parent, told that this transform is about to keep a value worked out from its own.
    const Transform* ParentToCacheFrom() const;

    SceneObject& owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::One();
    mutable WorldCache world_;
};

}  // namespace engine
