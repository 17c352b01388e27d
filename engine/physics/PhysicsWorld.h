// The 2D physics of one runtime: keeps its colliders in creation order, bins them in a uniform
// grid, reports trigger enter and leave at the physics step of the frame and answers point and
// circle overlap queries. The runtime owns it (Runtime::Physics()) and runs it as its physics
// stage; colliders join and leave it themselves.
//
// Decisions that game code relies on:
// - Contacts are computed at the step from the colliders as they stand. Callbacks that enable,
//   disable, move or create colliders take effect at the next step, so every enter is matched by
//   exactly one leave.
// - A trigger never reports itself. It reports any other collider whose layer its mask accepts,
//   triggers included, so two triggers may see each other.
// - Per trigger, leaves come before enters, each in creation order of the other collider;
//   triggers are handled in their own creation order.
// - Listeners on an object that is destroyed hear nothing more. Listeners on an object that was
//   just deactivated do hear their trigger's leaves, so their lists empty out.
// - A destroyed collider leaves its triggers at the step if that comes before the end of the
//   frame, else at the end of the frame while it is being destroyed (it is gone by the next
//   step). When the runtime shuts down, nothing is reported.
// - Queries read the transforms as they stand at the call, not as of the last step: each query
//   brings every participating collider up to date first, as the step does, after sorting in or
//   out those whose participation changed since. Results come in creation order.
// - Only the colliders that take part are looked at: each collider tells the world when it is
//   enabled or disabled, or its object is activated, deactivated or destroyed, and the world
//   sorts it in or out of its list of participants at the next step or query. The step looks at
//   the participating triggers and at the colliders that held contacts at the last step. The
//   first step or query after colliders were created makes room for all of them (grid, layer
//   lists, each trigger's contacts), so that idle pools which start taking part allocate nothing.
// - Bringing a collider up to date compares what its shape is made from (its transform's pose
//   version, offset, radius or size) with what it was at the last step or query: only a collider
//   for which one of them changed has its shape worked out again, and only one that changed
//   cells or layer is moved in the grid.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/CellRange.h"
#include "engine/physics/ContactFilter.h"
#include "engine/physics/SpatialGrid.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class Collider2D;
class Transform;

class PhysicsWorld : public FrameStage {
public:
    explicit PhysicsWorld(float cellSize = 1.0f) : grid_(cellSize) {}
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    float CellSize() const { return grid_.CellSize(); }
    // Sizes that are not positive and finite are refused (the size stays and false is returned).
    bool SetCellSize(float cellSize);

    // The physics step: trigger contacts are brought up to date and their changes reported.
    void RunStage() override;

    // Colliders accepted by the filter that contain the point (edges included).
    int OverlapPoint(Vector2 point, const ContactFilter& filter, std::vector<Collider2D*>& out);
    std::vector<Collider2D*> OverlapPoint(Vector2 point, const ContactFilter& filter);
    // Colliders accepted by the filter that overlap the circle (touching included). `out` is
    // cleared first; the count is returned. A negative radius counts as zero.
    int OverlapCircle(Vector2 center, float radius, const ContactFilter& filter,
                      std::vector<Collider2D*>& out);

    size_t ColliderCount() const { return colliders_.size() - removedCount_; }

    // Called by the runtime before it tears its objects down: contacts are dropped silently.
    void Shutdown();

private:
    friend class Collider2D;

    struct ContactChange {
        Collider2D* trigger;
        Collider2D* other;
        bool entered;
    };

    void Add(Collider2D& collider);
    void Remove(Collider2D& collider, bool reportLeaving);
    // The collider's enabled flag or activity changed: looked at by the next refresh.
    void NoteParticipationChange(Collider2D& collider);

    // What the world last read of one collider slot: its shape and what the shape was worked
    // out from (the transform's pose version, the offset, the shape's parameters), and the cells
    // and layer that the grid holds it under. The range is empty while the collider does not
    // participate or its shape is not finite; the rest is meaningful only while it is not.
    struct Placement {
        WorldShape shape;
        // The collider's transform, kept when measured so that looking for a change reads it
        // without a call.
        const Transform* transform = nullptr;
        uint64_t poseVersion = 0;
        Vector2 offset;
        Vector2 shapeParameters;
        CellRange range;
        int layer = 0;
    };

    // Brings every participant's shape and cells up to date, moving in the grid those that
    // changed cells or layer, and lists the participating triggers.
    void Refresh();
    // Once colliders were created: room in the grid for every collider at its size and on its
    // layer, and in each trigger's contacts for every collider its mask takes, so that play
    // allocates nothing when pooled colliders first take part or a crowd gathers.
    void ReserveRoom();
    // Sorts the colliders whose participation may have changed into or out of the participants;
    // those that left are taken out of the grid.
    void ApplyParticipationChanges();
    // The cells of a participating collider as it stands now. Its shape is worked out again only
    // if its transform's pose or its own numbers changed, and measured again only if it moved.
    CellRange CurrentRange(const Collider2D& collider, Placement& placement) const;
    // Reads what the shape is made from again and works the shape and cells out if it changed.
    CellRange Remeasure(const Collider2D& collider, Placement& placement) const;
    void Compact();
    int Query(const WorldShape& shape, const ContactFilter& filter, std::vector<Collider2D*>& out);
    // Indices of the colliders that the trigger at `index` holds now, in creation order.
    void FindTouching(uint32_t index, std::vector<uint32_t>& found);
    void RecordChanges(Collider2D& trigger, const std::vector<Collider2D*>& now);
    static void Deliver(const ContactChange& change);
    // Adds the listeners among the components attached to the trigger's object since it last
    // looked.
    static void FindNewListeners(Collider2D& trigger);

    SpatialGrid grid_;
    // In creation order; removed colliders leave a null until the next refresh compacts.
    std::vector<Collider2D*> colliders_;
    size_t removedCount_ = 0;
    uint64_t nextCreation_ = 1;
    // nextCreation_ as of the last ReserveRoom.
    uint64_t reservedThrough_ = 1;
    bool shutDown_ = false;

    // Colliders that take part, in creation order.
    std::vector<Collider2D*> participants_;
    // Colliders whose enabled flag or activity changed since the last refresh, each once.
    std::vector<Collider2D*> queued_;
    // Slots of the participating triggers with a shape, in creation order, as of the last refresh.
    std::vector<uint32_t> triggers_;
    // Colliders that held contacts after the last step, in creation order: a trigger that stops
    // taking part, or being a trigger, is found here to report its leaves. Only the step gives
    // a collider contacts, so every collider that holds any is in it.
    std::vector<Collider2D*> holders_;
    std::vector<Collider2D*> nextHolders_;

    // One per collider slot, kept from call to call. Emptied when the slots are renumbered or
    // the cells change size, so that every collider is measured and placed again.
    std::vector<Placement> placements_;

    // Buffers reused by every step and query.
    std::vector<uint32_t> found_;
    std::vector<Collider2D*> touching_;
    std::vector<ContactChange> changes_;
    std::vector<ContactChange> enters_;
};

}  // namespace engine
