// A tower's firing: each barrel fires once per fire period of the tier at its own phase, so a
// tower with several barrels fires a rhythmic volley. Stopped, the barrels finish the running
// cycle and wait with the first barrel ready, so stopping and restarting keeps the rhythm.
// TowerController drives it: activation with the tier, Start/StopShooting from its Shooting
// state, UpdateShooting every frame but in a panel slot; the tower's slot sets the powerup.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/Powerups/PowerupType.h"
#include "game/Tower/BulletPoint.h"

class EnemyController;
class TowerAnimator;
class TowerSetup;
struct SoundData;
struct TowerStats;

namespace engine {
class Transform;
}

class TowerShooting : public engine::Component {
public:
    TowerShooting();

    // On activation and upgrade: the barrels of the tier's look, under the tower's body. The
    // shooting flag is left as it is, so a tower upgraded while shooting fires on with its new
    // barrels from the first frame.
    void Activate(TowerAnimator& animator, engine::Transform& body, const TowerStats& stats);
    void SetTarget(EnemyController* target);
    void StartShooting();
    // Both stop firing; the barrels run on until the first barrel is ready again.
    void StopShooting();
    void Deactivate();
    // One frame of the barrels' timers, firing those that are due while shooting.
    void UpdateShooting();

    // The powerup that every bullet fired from now on carries.
    void SetPowerup(Powerups::PowerupType powerup) { powerup_ = powerup; }
    void ClearPowerup() { powerup_ = Powerups::PowerupType::None; }

    EnemyController* Target() const { return targetEnemy_; }
    Powerups::PowerupType Powerup() const { return powerup_; }
    bool CanShoot() const { return canShoot_; }
    // Shooting stopped and the barrels still finish their cycle.
    bool NeedsToUpdate() const { return needsToUpdate_; }
    float Cooldown() const { return cooldown_; }
    const std::vector<BulletPoint>& Points() const { return points_; }
    int PointCount() const { return static_cast<int>(points_.size()); }
    int PrimaryID() const { return primaryID_; }

private:
    void SetupBulletPoints();
    // False when no bullet was free: the barrel keeps its rhythm and skips this shot.
    bool Shoot(BulletPoint& point);

    EnemyController* targetEnemy_ = nullptr;
    Powerups::PowerupType powerup_ = Powerups::PowerupType::None;
    bool canShoot_ = false;
    bool needsToUpdate_ = false;
    float cooldown_ = 1.0f;
    engine::Transform* pointParent_ = nullptr;
    // Kept with its capacity across upgrades, so that a merge during play allocates nothing.
    std::vector<BulletPoint> points_;
    int primaryID_ = 0;
    TowerAnimator* animator_ = nullptr;
    const TowerStats* stats_ = nullptr;
    const TowerSetup* setup_ = nullptr;
};
