#include "game/Tower/RangeDetector.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/SceneObject.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyManager.h"
#include "game/Enemy/EnemyMovement.h"

RangeDetector::RangeDetector(engine::Collider2D& rangeCollider, int enemyDetectionLayer)
    : rangeCollider_(rangeCollider) {
    rangeCollider_.isTrigger = true;
    rangeCollider_.triggerMask =
        enemyDetectionLayer >= 0 && enemyDetectionLayer < 32 ? 1u << enemyDetectionLayer : 0u;
}

void RangeDetector::Initialize() {
    enemyManager_ = EnemyManager::Instance();
    targets_.clear();
    // Room for every enemy of the pool, so that entering never allocates during play.
    if (enemyManager_ != nullptr) {
        targets_.reserve(static_cast<size_t>(enemyManager_->PoolSize()));
    }
}

void RangeDetector::SetDetection(bool enabled) {
    rangeCollider_.SetEnabled(enabled);
}

EnemyController* RangeDetector::EnemyOf(const engine::Collider2D& collider) const {
    return enemyManager_ != nullptr ? enemyManager_->GetController(collider.Object()) : nullptr;
}

void RangeDetector::OnTriggerEnter2D(engine::Collider2D& other) {
    EnemyController* enemy = EnemyOf(other);
    // The trigger's mask admits only enemies' detection colliders; anything else the pool does
    // not know is left out rather than listed as a null target.
    if (enemy == nullptr) {
        return;
    }
    targets_.push_back(enemy);
    Notify();
}

void RangeDetector::OnTriggerExit2D(engine::Collider2D& other) {
    EnemyController* enemy = EnemyOf(other);
    if (enemy == nullptr) {
        return;
    }
    std::erase(targets_, enemy);
    Notify();
}

EnemyController* RangeDetector::ChooseTarget() const {
    EnemyController* best = nullptr;
    float bestDistance = 0.0f;
    for (EnemyController* enemy : targets_) {
        const float distance = enemy->Movement().Distance();
        // Strictly farther, so that on equal distance the one that entered first stays.
        if (best == nullptr || distance > bestDistance) {
            best = enemy;
            bestDistance = distance;
        }
    }
    return best;
}

void RangeDetector::Notify() {
    OnTargetListUpdated.Raise(ChooseTarget());
}
