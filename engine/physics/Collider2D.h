// Base of the 2D colliders: a shape placed by its object's world transform, on one layer, solid
// or a trigger. Game code sets its fields; the runtime's physics world (which every collider
// joins when it is created) reports trigger contacts at the physics step and answers queries.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/WorldShape.h"
#include "engine/scene/Component.h"

namespace engine {

class ITriggerListener;
class PhysicsWorld;

class Collider2D : public Component {
public:
    using RoleOwner = Collider2D;
    static constexpr ComponentRole kRole = ComponentRole::Collider2D;

    Collider2D();
    ~Collider2D() override;

    // Centre of the shape in the object's local space (so it turns and scales with the object).
    Vector2 offset{};
    // 0..31. A collider on a layer outside that range is on none: no mask accepts it.
    int layer = 0;
    // A trigger reports the colliders inside it to the trigger listeners of its object.
    bool isTrigger = false;
    // The layers whose colliders a trigger reports.
    uint32_t triggerMask = ~0u;

    bool Enabled() const { return enabled_; }
    // A disabled collider leaves every trigger at the next physics step (a disabled trigger
    // reports all it held as leaving), and no query finds it; enabling it again makes it enter.
    void SetEnabled(bool enabled);
    // Enabled, attached to an object that is active in the tree and not destroyed.
    bool Participates() const { return enabled_ && IsActive(); }
    // The mask bit of the layer; zero for a layer outside 0..31.
    uint32_t LayerBit() const { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

    // The shape in the world as the object's transform stands now. It depends on nothing but
    // the transform's world pose, the offset and ShapeParameters(): the physics world works it
    // out again only when one of those changed.
    virtual WorldShape ComputeWorldShape() const = 0;
    // The collider's own numbers that its shape is made from (a circle's radius, a box's size).
    virtual Vector2 ShapeParameters() const = 0;

    // For a trigger: the colliders inside it as of the last physics step, in creation order.
    const std::vector<Collider2D*>& Contacts() const { return contacts_; }
    // Rank among the colliders of the runtime: queries and contacts come in this order.
    uint64_t CreationIndex() const { return creation_; }

    // Leaves every trigger at once, while the collider can still be looked at.
    void OnDestroy() override;
    // Tells the world to look at whether the collider takes part.
    void OnActiveChanged() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    uint64_t creation_ = 0;
    uint32_t slot_ = 0;
    bool enabled_ = true;
    // In the world's list of colliders whose participation may have changed since it looked.
    bool queued_ = false;
    // In the world's list of participating colliders.
    bool participating_ = false;
    std::vector<Collider2D*> contacts_;
    // The trigger listeners among the first `componentsSeen_` components of the object, in
    // component order, so that reporting a contact does not search every component each time.
    // Components are only ever added to an object, never taken away: the list is brought up to
    // date by looking at those added since.
    std::vector<ITriggerListener*> listeners_;
    size_t componentsSeen_ = 0;
};

}  // namespace engine
