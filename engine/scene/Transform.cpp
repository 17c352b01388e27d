/*
 * Works out world values on first use by climbing the parent chain, storing each in the cache with
 * its bit in known. A missing value asks the parent for its own, which fills the parent's cache on
 * the way up. Changes travel the other way: ForgetKnownWorld clears the bits here and in the
 * children that may have built on them. The world setters go through the parent to local values,
 * which are what the object really holds.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

namespace engine {

const Transform* Transform::ParentTransform() const {
    SceneObject* parent = owner_.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

// For functions that store a result built on the parent's: without this mark the parent's next
// change would not reach this cache. Callers that keep no such result use ParentTransform.
const Transform* Transform::ParentToCacheFrom() const {
    const Transform* parent = ParentTransform();
    if (parent != nullptr) {
        parent->world_.known |= kChildKnows;
    }
    return parent;
}

void Transform::ForgetKnownWorld() {
    // Read before known is cleared, since the flag lives in the same byte.
    const bool childrenKnow = Knows(kChildKnows);
    world_.known = 0;
    if (childrenKnow) {
        for (SceneObject* child : owner_.Children()) {
            child->GetTransform().ForgetWorld();
        }
    }
}

Vector3 Transform::ComputePosition() const {
    const Transform* parent = ParentToCacheFrom();
    world_.position = parent ? parent->ToWorld().Apply(localPosition_) : localPosition_;
    ++world_.positionVersion;
    world_.known |= kPosition;
    return world_.position;
}

Quaternion Transform::ComputeRotation() const {
    const Transform* parent = ParentToCacheFrom();
    world_.rotation = parent ? parent->Rotation() * localRotation_ : localRotation_;
    world_.known |= kRotation;
    return world_.rotation;
}

Vector3 Transform::ComputeScale() const {
    const Transform* parent = ParentToCacheFrom();
    world_.scale = parent ? Vector3::Scale(parent->LossyScale(), localScale_) : localScale_;
    world_.known |= kScale;
    return world_.scale;
}

const Affine3& Transform::ToWorld() const {
    if (!Knows(kToWorld)) {
        const Affine3 local = Affine3::FromPose(localPosition_, localRotation_, localScale_);
        const Transform* parent = ParentToCacheFrom();
        world_.toWorld = parent ? parent->ToWorld() * local : local;
        world_.known |= kToWorld;
    }
    return world_.toWorld;
}

const Affine3& Transform::FromWorld() const {
    if (!Knows(kFromWorld)) {
        const Affine3 local = Affine3::InverseOfPose(localPosition_, localRotation_, localScale_);
        const Transform* parent = ParentToCacheFrom();
        // The inverse of parent * local is the two inverses in the opposite order.
        world_.fromWorld = parent ? local * parent->FromWorld() : local;
        world_.known |= kFromWorld;
    }
    return world_.fromWorld;
}

void Transform::SetPosition(Vector3 world) {
    // Through the parent's whole chain in one step: every enemy and bullet is placed so every
    // frame.
    const Transform* parent = ParentTransform();
    SetLocalPosition(parent ? parent->FromWorld().Apply(world) : world);
}

void Transform::SetRotation(Quaternion world) {
    const Transform* parent = ParentTransform();
    SetLocalRotation(parent ? parent->Rotation().Inverse() * world : world);
}

// Writes the fields directly, without the setters' SameBits test, so even an unchanged pose
// forgets the world values.
void Transform::SetPositionAndRotation(Vector3 world, Quaternion worldRotation) {
    const Transform* parent = ParentTransform();
    localPosition_ = parent ? parent->FromWorld().Apply(world) : world;
    localRotation_ = parent ? parent->Rotation().Inverse() * worldRotation : worldRotation;
    ForgetWorld();
}

// Scales, then rotates, then translates: (1, 0, 0) with scale 2, a quarter turn about z and local
// position (5, 0, 0) becomes (5, 2, 0) in the parent.
Vector3 Transform::TransformPoint(Vector3 local) const {
    // The local origin lands on the world position: colliders without an offset ask for it
    // every step.
    if (local == Vector3{}) {
        return Position();
    }
    // This transform's own step as it stands, then the ancestors' in one go.
    const Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
    const Transform* parent = ParentTransform();
    return parent ? parent->ToWorld().Apply(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // The ancestors' steps in one go, then this transform's own as it stands.
    const Transform* parent = ParentTransform();
    const Vector3 inParent = parent ? parent->FromWorld().Apply(world) : world;
    const Vector3 unrotated = localRotation_.Inverse() * (inParent - localPosition_);
    // An axis scaled to 0 has lost its coordinate, so it gives 0 instead of an infinity or NaN.
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

}  // namespace engine
