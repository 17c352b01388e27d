#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <bit>

#include "engine/physics/Collider2D.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
bool CreatedBefore(const Collider2D* a, const Collider2D* b) {
    return a->CreationIndex() < b->CreationIndex();
}
}  // namespace

bool PhysicsWorld::SetCellSize(float cellSize) {
    if (!grid_.SetCellSize(cellSize)) {
        return false;
    }
    // Every range was measured in the old cells; the grid has let go of them.
    placements_.assign(placements_.size(), Placement{});
    return true;
}

void PhysicsWorld::Add(Collider2D& collider) {
    collider.world_ = this;
    collider.creation_ = nextCreation_++;
    collider.slot_ = static_cast<uint32_t>(colliders_.size());
    colliders_.push_back(&collider);
    // Each list holds a collider at most once, and a query finds each at most once: room for
    // all of them now means no step or query grows them in play, whatever crowd it meets.
    const size_t room = colliders_.capacity();
    placements_.reserve(room);
    participants_.reserve(room);
    queued_.reserve(room);
    triggers_.reserve(room);
    holders_.reserve(room);
    nextHolders_.reserve(room);
    found_.reserve(room);
    touching_.reserve(room);
}

void PhysicsWorld::NoteParticipationChange(Collider2D& collider) {
    if (shutDown_ || collider.queued_) {
        return;
    }
    collider.queued_ = true;
    queued_.push_back(&collider);
}

void PhysicsWorld::Remove(Collider2D& collider, bool reportLeaving) {
    colliders_[collider.slot_] = nullptr;
    ++removedCount_;
    collider.world_ = nullptr;
    // A trigger that goes drops what it held: its own listeners are going with it.
    collider.contacts_.clear();
    if (collider.queued_) {
        std::erase(queued_, &collider);
        collider.queued_ = false;
    }
    if (collider.participating_) {
        participants_.erase(
            std::lower_bound(participants_.begin(), participants_.end(), &collider, CreatedBefore));
        collider.participating_ = false;
    }
    std::erase(holders_, &collider);
    if (shutDown_) {
        return;
    }

    // Listeners may run game code, so the triggers are found first and told afterwards.
    std::vector<Collider2D*> left;
    for (Collider2D* trigger : holders_) {
        auto& contacts = trigger->contacts_;
        auto it = std::lower_bound(contacts.begin(), contacts.end(), &collider, CreatedBefore);
        if (it != contacts.end() && *it == &collider) {
            contacts.erase(it);
            left.push_back(trigger);
        }
    }
    if (reportLeaving) {
        for (Collider2D* trigger : left) {
            Deliver({trigger, &collider, false});
        }
    }
}

void PhysicsWorld::Shutdown() {
    shutDown_ = true;
    for (Collider2D* collider : colliders_) {
        if (collider != nullptr) {
            collider->contacts_.clear();
        }
    }
    holders_.clear();
}

void PhysicsWorld::Compact() {
    std::erase(colliders_, nullptr);
    removedCount_ = 0;
    for (uint32_t i = 0; i < colliders_.size(); ++i) {
        colliders_[i]->slot_ = i;
    }
    // Slots moved, so the placements no longer belong to their colliders.
    placements_.assign(colliders_.size(), Placement{});
    grid_.Clear();
}

CellRange PhysicsWorld::CurrentRange(const Collider2D& collider, Placement& placement) const {
    // Most colliders stand still from step to step: told here, before any call is made.
    if (!placement.range.IsEmpty() &&
        placement.transform->WorldPoseVersion() == placement.poseVersion &&
        collider.offset == placement.offset &&
        collider.ShapeParameters() == placement.shapeParameters) {
        return placement.range;
    }
    return Remeasure(collider, placement);
}

CellRange PhysicsWorld::Remeasure(const Collider2D& collider, Placement& placement) const {
    const bool measured = !placement.range.IsEmpty();
    placement.transform = &collider.GetTransform();
    placement.poseVersion = placement.transform->WorldPoseVersion();
    placement.offset = collider.offset;
    placement.shapeParameters = collider.ShapeParameters();
    const WorldShape shape = collider.ComputeWorldShape();
    // Set again to the same values, or moved and back: the cells are those already known.
    if (measured && shape == placement.shape) {
        return placement.range;
    }
    // A shape with a NaN or an infinity overlaps nothing and is left out of the grid.
    if (!shape.IsFinite()) {
        return {};
    }
    placement.shape = shape;
    return grid_.RangeOf(shape.Bounds());
}

void PhysicsWorld::Refresh() {
    if (removedCount_ > 0) {
        Compact();
    }
    // Colliders created since the last refresh start out of the grid.
    placements_.resize(colliders_.size());
    if (reservedThrough_ != nextCreation_) {
        ReserveRoom();
    }
    ApplyParticipationChanges();
    triggers_.clear();
    for (Collider2D* participant : participants_) {
        const Collider2D& collider = *participant;
        const uint32_t slot = collider.slot_;
        Placement& placement = placements_[slot];
        const CellRange range = CurrentRange(collider, placement);
        if (range != placement.range || collider.layer != placement.layer) {
            placement.range = range;
            placement.layer = collider.layer;
            grid_.Place(slot, range, collider.layer);
        }
        if (collider.isTrigger && !range.IsEmpty()) {
            triggers_.push_back(slot);
        }
    }
}

void PhysicsWorld::ReserveRoom() {
    reservedThrough_ = nextCreation_;
    std::array<size_t, 32> perLayer{};
    size_t cells = 0;
    for (const Collider2D* collider : colliders_) {
        if (const uint32_t bit = collider->LayerBit(); bit != 0) {
            ++perLayer[static_cast<size_t>(std::countr_zero(bit))];
        }
        const WorldShape shape = collider->ComputeWorldShape();
        if (shape.IsFinite()) {
            cells += grid_.MostCellsTouched(shape.Bounds());
        }
    }
    // Twice the cells, for shapes that grow in play (a tower popping as it merges).
    grid_.Reserve(colliders_.capacity(), perLayer, 2 * cells);
    // A step reports at most one leave for what a trigger held and one enter for what it holds.
    size_t changes = 0;
    size_t mostHeld = 0;
    for (Collider2D* collider : colliders_) {
        if (!collider->isTrigger) {
            continue;
        }
        size_t room = 0;
        for (uint32_t bits = collider->triggerMask; bits != 0; bits &= bits - 1) {
            room += perLayer[static_cast<size_t>(std::countr_zero(bits))];
        }
        collider->contacts_.reserve(room);
        // Its listeners too: a pooled trigger that first takes part in play (a tower placed
        // later) would otherwise grow its list then.
        FindNewListeners(*collider);
        changes += 2 * room;
        mostHeld = std::max(mostHeld, room);
    }
    changes_.reserve(changes);
    enters_.reserve(mostHeld);
}

void PhysicsWorld::ApplyParticipationChanges() {
    for (Collider2D* collider : queued_) {
        collider->queued_ = false;
        const bool participates = collider->Participates();
        if (participates == collider->participating_) {
            continue;
        }
        collider->participating_ = participates;
        const auto at =
            std::lower_bound(participants_.begin(), participants_.end(), collider, CreatedBefore);
        if (participates) {
            participants_.insert(at, collider);
            continue;
        }
        participants_.erase(at);
        Placement& placement = placements_[collider->slot_];
        placement.range = {};
        placement.layer = collider->layer;
        grid_.Place(collider->slot_, {}, collider->layer);
    }
    queued_.clear();
}

void PhysicsWorld::FindTouching(uint32_t index, std::vector<uint32_t>& found) {
    const Placement& trigger = placements_[index];
    // The grid checks the mask against the layers it holds, which Refresh just brought up to
    // date: what it meets needs only the exact test.
    grid_.ForEachMeeting(trigger.range, colliders_[index]->triggerMask, [&](uint32_t j) {
        if (j != index && trigger.shape.Overlaps(placements_[j].shape)) {
            found.push_back(j);
        }
    });
    // Found from the layers' lists, they already are in order.
    if (!std::is_sorted(found.begin(), found.end())) {
        std::sort(found.begin(), found.end());
    }
}

void PhysicsWorld::RecordChanges(Collider2D& trigger, const std::vector<Collider2D*>& now) {
    // Both lists are in creation order: one merge finds who left and who came.
    const auto& before = trigger.contacts_;
    enters_.clear();
    size_t a = 0;
    size_t b = 0;
    while (a < before.size() || b < now.size()) {
        if (b == now.size() || (a < before.size() && CreatedBefore(before[a], now[b]))) {
            changes_.push_back({&trigger, before[a++], false});
        } else if (a == before.size() || CreatedBefore(now[b], before[a])) {
            enters_.push_back({&trigger, now[b++], true});
        } else {
            ++a;
            ++b;
        }
    }
    changes_.insert(changes_.end(), enters_.begin(), enters_.end());
    // A trigger that has to grow its list takes room for every collider at once, so a crowd
    // that gathers in play grows it at most one time.
    if (trigger.contacts_.capacity() < now.size()) {
        trigger.contacts_.reserve(std::max(now.size(), colliders_.size()));
    }
    trigger.contacts_.assign(now.begin(), now.end());
}

void PhysicsWorld::RunStage() {
    Refresh();
    changes_.clear();
    nextHolders_.clear();
    // The participating triggers and the last step's holders, merged in creation order (slots
    // keep it); a collider in both is looked at once.
    size_t t = 0;
    size_t h = 0;
    while (t < triggers_.size() || h < holders_.size()) {
        const bool fromTriggers =
            h == holders_.size() || (t < triggers_.size() && triggers_[t] <= holders_[h]->slot_);
        const uint32_t i = fromTriggers ? triggers_[t++] : holders_[h++]->slot_;
        if (fromTriggers && h < holders_.size() && holders_[h]->slot_ == i) {
            ++h;
        }
        Collider2D& collider = *colliders_[i];
        found_.clear();
        // A holder that is no trigger (any more) or does not take part holds nothing.
        if (fromTriggers) {
            // Looked for as soon as the trigger takes part, so that reporting its first contact
            // in play does not grow the list.
            FindNewListeners(collider);
            FindTouching(i, found_);
        }
        if (found_.empty() && collider.contacts_.empty()) {
            continue;
        }
        touching_.clear();
        for (uint32_t j : found_) {
            touching_.push_back(colliders_[j]);
        }
        // Most triggers hold what they held: nothing to merge.
        if (touching_ != collider.contacts_) {
            RecordChanges(collider, touching_);
        }
        if (!collider.contacts_.empty()) {
            nextHolders_.push_back(&collider);
        }
    }
    holders_.swap(nextHolders_);
    // Reported only once every contact is known, so listeners see one consistent state.
    for (const ContactChange& change : changes_) {
        Deliver(change);
    }
}

void PhysicsWorld::Deliver(const ContactChange& change) {
    Collider2D& trigger = *change.trigger;
    if (trigger.Object().IsDestroyed()) {
        return;
    }
    // Looking for new listeners before each call: a listener may add components to its object,
    // and those that listen hear this change too.
    for (size_t i = 0;; ++i) {
        FindNewListeners(trigger);
        if (i == trigger.listeners_.size()) {
            return;
        }
        ITriggerListener& listener = *trigger.listeners_[i];
        if (change.entered) {
            listener.OnTriggerEnter2D(*change.other);
        } else {
            listener.OnTriggerExit2D(*change.other);
        }
    }
}

void PhysicsWorld::FindNewListeners(Collider2D& trigger) {
    const auto& components = trigger.Object().Components();
    for (; trigger.componentsSeen_ < components.size(); ++trigger.componentsSeen_) {
        Component* component = components[trigger.componentsSeen_].get();
        if (auto* listener = dynamic_cast<ITriggerListener*>(component)) {
            trigger.listeners_.push_back(listener);
        }
    }
}

int PhysicsWorld::Query(const WorldShape& shape, const ContactFilter& filter,
                        std::vector<Collider2D*>& out) {
    out.clear();
    Refresh();
    found_.clear();
    grid_.ForEachMeeting(grid_.RangeOf(shape.Bounds()), filter.layerMask, [&](uint32_t j) {
        if (filter.Accepts(*colliders_[j]) && shape.Overlaps(placements_[j].shape)) {
            found_.push_back(j);
        }
    });
    if (!std::is_sorted(found_.begin(), found_.end())) {
        std::sort(found_.begin(), found_.end());
    }
    for (uint32_t j : found_) {
        out.push_back(colliders_[j]);
    }
    return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapPoint(Vector2 point, const ContactFilter& filter,
                               std::vector<Collider2D*>& out) {
    return Query(WorldShape::Circle(point, 0.0f), filter, out);
}

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vector2 point, const ContactFilter& filter) {
    std::vector<Collider2D*> out;
    OverlapPoint(point, filter, out);
    return out;
}

int PhysicsWorld::OverlapCircle(Vector2 center, float radius, const ContactFilter& filter,
                                std::vector<Collider2D*>& out) {
    return Query(WorldShape::Circle(center, radius), filter, out);
}

}  // namespace engine
