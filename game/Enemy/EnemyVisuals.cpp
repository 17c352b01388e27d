/*
 * Loads the shared parts of an enemy's look and fits them onto enemy objects. Load stops at the
 * first part that fails and passes on its error, so an existing EnemyVisuals has all its parts.
 * Dress then uses them for each enemy without reading files again.
 */
#include "game/Enemy/EnemyVisuals.h"

#include <utility>

#include "engine/scene/SceneObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/Enemy/EnemyAnimator.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyHealthbar.h"

using Loaded = engine::Result<std::shared_ptr<const EnemyVisuals>>;

EnemyVisuals::EnemyVisuals(std::shared_ptr<const engine::skeleton::SkeletonData> skeleton,
                           EnemyAnimationSettings animation, HealthbarSettings healthbar,
                           const engine::SpriteCatalog& sprites)
    : skeleton_(std::move(skeleton)),
      animation_(std::move(animation)),
      healthbar_(std::move(healthbar)),
      sprites_(sprites) {}

Loaded EnemyVisuals::Load(const std::filesystem::path& contentDirectory,
                          const engine::SpriteCatalog& sprites) {
    auto skeleton = engine::skeleton::SkeletonData::Load(
        contentDirectory / "skeletons" / "Enemy.json", sprites);
    if (!skeleton.Ok()) {
        return engine::Fail(skeleton.Error());
    }
    // The animation settings are read against the loaded skeleton, so the skeleton has to come
    // first.
    auto animation = EnemyAnimationSettings::Load(
        contentDirectory / "settings" / "EnemyAnimationSettings.json", *skeleton.Value());
    if (!animation.Ok()) {
        return engine::Fail(animation.Error());
    }
    auto healthbar =
        HealthbarSettings::Load(contentDirectory / "settings" / "HealthbarSettings.json");
    if (!healthbar.Ok()) {
        return engine::Fail(healthbar.Error());
    }
    // The constructor is private, which rules out std::make_shared, so the object is created with
    // new here. The skeleton is moved out only now, after its last use above.
    return Loaded::Success(std::shared_ptr<const EnemyVisuals>(
        new EnemyVisuals(std::move(skeleton.Value()), std::move(animation.Value()),
                         std::move(healthbar.Value()), sprites)));
}

void EnemyVisuals::Dress(EnemyController& enemy) const {
    engine::SceneObject& object = enemy.Object();
    auto& body = object.AddComponent<engine::skeleton::SkeletonAnimation>(skeleton_);
    auto& animator = object.AddComponent<EnemyAnimator>();
    // The animator needs the body it drives before it is connected to the enemy.
    animator.Initialize(body, animation_);
    animator.Connect(enemy);
    EnemyHealthbar::Create(object, healthbar_, sprites_, kHealthbarOrder).Connect(enemy);
}
