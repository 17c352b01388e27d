// The body of one enemy on screen: picks the skin and body scale of each life, plays the walk of
// the walking direction at a pace that follows the walking speed, pulses on hits, and on death
// plays one of six death animations and fades the body out. A component of the enemy object;
// its controller's hooks and its movement's events drive it.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/Enemy/EnemyDirection.h"
#include "game/Powerups/PowerupType.h"

namespace engine::skeleton {
class AnimationState;
class SkeletonAnimation;
class TrackEntry;
}  // namespace engine::skeleton

class EnemyAnimationSettings;
class EnemyController;
class EnemySetup;

// The hit cooldown is kept by the controller, which also holds back the hit sound with it, so a
// reaction that reaches PlayHitAnimation is already allowed by it; the animator only refuses
// once the body is dying.
class EnemyAnimator : public engine::Component {
public:
    // The fade-out after death is complete; the controller hands the enemy back to the pool.
    engine::Event<> OnDeathAnimationFinished;

    // Once, when the pool builds the enemy: the body it animates and the shared settings, both
    // outliving this component.
    void Initialize(engine::skeleton::SkeletonAnimation& skeletonAnimation,
                    const EnemyAnimationSettings& settings);
    // Follows the controller's life cycle and the movement's direction and speed, and reports
    // the end of the fade back to the controller.
    void Connect(EnemyController& controller);

    // At every activation: skin, body scale, colour and the spawn pop-in.
    void Activate(const EnemySetup& setup, const std::string& skinName);
    // Stops the tweens on the body and the fade.
    void Deactivate();
    void ChangeDirection(EnemyDirection direction);
    void SetSpeed(float speed);
    // Colour and scale pulse in the effect's colour, with the skeletal hit animation when asked;
    // false once the death animation has started.
    bool PlayHitAnimation(Powerups::PowerupType effect, bool skeletonAnim);
    void PlayDeathAnimation();
    // The Cop's shield lights up and swells for a moment: the skeleton's flash animation, on a
    // track of its own so that it neither cuts the walk nor waits for the hit cooldown.
    void PlayShieldFlash();
    // True from a flash until its animation has run out.
    bool IsShieldFlashing() const { return flashTrack_ != nullptr; }

    EnemyDirection CurrentDirection() const { return currentDirection_; }
    bool IsDead() const { return isDead_; }

    // Enemies lower on the screen stand nearer the viewer, so each frame the body takes a place
    // in the draw order by its height: above the board, below the coins, and over the enemies
    // walking above it (a boss twice the size overlaps the small ones behind it, not in front).
    static constexpr int kSortingOrderAtOrigin = 100;
    static constexpr float kSortingOrdersPerUnit = 10.0f;
    void Tick() override;
    void OnDestroy() override;

private:
    void SetWalk(const std::string& animation);
    void UpdatePlaybackSpeed();
    void StopHitTrack(bool blend);
    void FadeOut();
    void SetAlpha(float alpha);
    // The hit pulse `t` (eased) of the way from white and the unit scale to its colour and scale.
    void ShowHitPulse(engine::Color color, float scale, float t);
    engine::Color HitColor(Powerups::PowerupType effect) const;
    engine::skeleton::TrackEntry* Play(int track, const std::string& animation, bool loop);
    // Forgets the entry once the state ends it, as the state reuses entries; returns it.
    engine::skeleton::TrackEntry* Watch(engine::skeleton::TrackEntry* entry);
    void KillTweens();

    engine::skeleton::SkeletonAnimation* skeletonAnimation_ = nullptr;
    engine::skeleton::AnimationState* animationState_ = nullptr;
    float currentSpeed_ = 0.0f;
    bool offsetApplied_ = false;
    EnemyDirection currentDirection_ = EnemyDirection::Up;
    bool isDead_ = false;
    engine::Tween deathTween_;
    engine::skeleton::TrackEntry* mainTrack_ = nullptr;
    engine::skeleton::TrackEntry* hitTrack_ = nullptr;
    engine::skeleton::TrackEntry* flashTrack_ = nullptr;
    const EnemyAnimationSettings* settings_ = nullptr;
    const EnemySetup* setup_ = nullptr;

    engine::ScopedConnection activated_;
    engine::ScopedConnection deactivated_;
    engine::ScopedConnection hitReaction_;
    engine::ScopedConnection deflect_;
    engine::ScopedConnection death_;
    engine::ScopedConnection directionChange_;
    engine::ScopedConnection speedChanged_;
    engine::ScopedConnection deathAnimationFinished_;
};
