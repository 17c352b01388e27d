// The reach of one tower: a trigger collider that hears enemies' detection colliders enter and
// leave, the enemies inside in the order they entered, and the target it names on every change
// (the one farthest along the path). The tower controller subscribes its parts to the target and
// switches detection with its state.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/scene/Component.h"

class EnemyController;
class EnemyManager;

namespace engine {
class Collider2D;
}

class RangeDetector : public engine::Component, public engine::ITriggerListener {
public:
    // The list changed; the payload is the chosen target, or null for an empty list.
    engine::Event<EnemyController*> OnTargetListUpdated;

    // `rangeCollider` is a collider on this component's object; it becomes a trigger that
    // reports only colliders on `enemyDetectionLayer`, so nothing but enemies can enter it.
    RangeDetector(engine::Collider2D& rangeCollider, int enemyDetectionLayer);

    // Takes the running enemy pool and empties the list.
    void Initialize();
    // Switches the range trigger. Switching it off makes every enemy inside leave at the next
    // physics step; switching it on makes those inside enter again.
    void SetDetection(bool enabled);

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    // The enemies inside, in the order they entered.
    const std::vector<EnemyController*>& Targets() const { return targets_; }
    engine::Collider2D& RangeCollider() const { return rangeCollider_; }
    // The enemy farthest along the path (the first entered on equal distance), or null.
    EnemyController* ChooseTarget() const;

private:
    EnemyController* EnemyOf(const engine::Collider2D& collider) const;
    void Notify();

    std::vector<EnemyController*> targets_;
    engine::Collider2D& rangeCollider_;
    EnemyManager* enemyManager_ = nullptr;
};
