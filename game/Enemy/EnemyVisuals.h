// What every enemy looks like, loaded once: the enemies' skeleton, the animation settings and
// the health bar settings. The enemy pool's template asks it to dress each new enemy object with
// its skeletal body, its animator and its health bar.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Result.h"
#include "game/Enemy/EnemyAnimationSettings.h"
#include "game/Enemy/HealthbarSettings.h"

namespace engine {
class SpriteCatalog;
}
namespace engine::skeleton {
class SkeletonData;
}

class EnemyController;

class EnemyVisuals {
public:
    // Within an enemy's drawing group: above every slot of the skeleton.
    static constexpr int kHealthbarOrder = 100;

    // Reads content/skeletons/Enemy.json and the two settings files of `contentDirectory`; one
    // line naming the file on failure. The catalog must outlive the visuals.
    static engine::Result<std::shared_ptr<const EnemyVisuals>> Load(
        const std::filesystem::path& contentDirectory, const engine::SpriteCatalog& sprites);

    // Adds the skeletal body and the animator to the enemy's object, the health bar as its
    // child, and connects them to the controller and its movement and health. Call before the
    // controller is initialized, so that the bar hides on zero health before the enemy dies.
    void Dress(EnemyController& enemy) const;

    const std::shared_ptr<const engine::skeleton::SkeletonData>& Skeleton() const {
        return skeleton_;
    }
    const EnemyAnimationSettings& AnimationSettings() const { return animation_; }
    const HealthbarSettings& Healthbar() const { return healthbar_; }

private:
    EnemyVisuals(std::shared_ptr<const engine::skeleton::SkeletonData> skeleton,
                 EnemyAnimationSettings animation, HealthbarSettings healthbar,
                 const engine::SpriteCatalog& sprites);

    std::shared_ptr<const engine::skeleton::SkeletonData> skeleton_;
    EnemyAnimationSettings animation_;
    HealthbarSettings healthbar_;
    const engine::SpriteCatalog& sprites_;
};
