// The small bar above one enemy: hidden while the enemy is untouched, it pops in at the first
// damage and then shrinks and changes colour with the health left. A boss's bar (drawn at its
// setup's larger scale) carries a skull at its left end, so it reads as the boss's at a glance. A
// component of a child object of the enemy; the controller's activation and the enemy's health
// drive it.
#pragma once

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class SceneObject;
class SpriteCatalog;
class SpriteRenderer;
class Transform;
}  // namespace engine

class EnemyController;
class EnemyStats;
class HealthbarSettings;

class EnemyHealthbar : public engine::Component {
public:
    // The bar's filling, tinted with the health colour.
    engine::SpriteRenderer* fill = nullptr;
    // Its x scale is the fraction of health left; the filling grows from its left end.
    engine::Transform* maskPivot = nullptr;
    const HealthbarSettings* settings = nullptr;

    // Builds the bar (trough, mask pivot, filling) as a child of the enemy object and
    // initializes it. `sortingOrder` puts it above the enemy's body within the enemy's drawing
    // group.
    static EnemyHealthbar& Create(engine::SceneObject& enemy, const HealthbarSettings& settings,
                                  const engine::SpriteCatalog& sprites, int sortingOrder);

    // Hides the bar's object.
    void Initialize();
    // Follows the controller's activation and deactivation and the enemy's health.
    void Connect(EnemyController& controller);

    // A new life: places the bar for the kind's setup, at zero scale and full, still hidden.
    void Activate(const EnemyStats& stats);
    // The enemy's hit points changed.
    void SetValue(double value);
    // The hit points reached zero.
    void Hide();
    void Deactivate();

    bool IsVisible() const { return isVisible_; }
    // The skull at the bar's left end, shown in a boss's lives only.
    bool ShowsBossBadge() const;

    void OnDestroy() override;

private:
    void SetupTransform();
    void ResetValues();
    void KillTweens();
    // The fill and its colour `progress` (0..1, eased) of the way from where they stood when the
    // fill tween started to the health's.
    void ShowFill(float progress);

    const EnemyStats* stats_ = nullptr;
    bool isVisible_ = false;
    engine::SceneObject* bossBadge_ = nullptr;
    // The bar's running tweens, killed by their handles: a search of every running tween for
    // the bar's targets would cost each dying enemy a walk over the whole list.
    engine::Tween scaleTween_;
    // The fill and its colour move over one duration with one ease, so one tween carries both.
    engine::Tween fillTween_;
    float fillFrom_ = 1.0f;
    float fillTo_ = 1.0f;
    engine::Color colorFrom_;
    engine::Color colorTo_;

    engine::ScopedConnection activated_;
    engine::ScopedConnection deactivated_;
    engine::ScopedConnection valueChanged_;
    engine::ScopedConnection valueLowerThanZero_;
};
