#include "game/Enemy/EnemyAnimator.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/math/Random.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/TrackEntry.h"
#include "engine/tween/TweenManager.h"
#include "game/Enemy/EnemyAnimationSettings.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Enemy/EnemySetup.h"

namespace {

constexpr int kMainTrack = 0;
constexpr int kHitTrack = 1;
constexpr int kFlashTrack = 2;
// Of the enemies' skeleton: it switches the item slot to its flash attachment and back. Only the
// Cop deflects, and only the Cop's skin holds a flash for its shield.
const std::string kShieldFlashAnimation = "shield_flash";
// The spawn pop-in: the body grows from a speck while it fades in.
constexpr float kSpawnScale = 0.12f;
constexpr float kSpawnScaleDuration = 0.5f;
constexpr float kSpawnFadeDuration = 0.4f;

// The blend a tween makes between its start and end values, channel by channel.
float Blend(float from, float to, float t) {
    return from * (1.0f - t) + to * t;
}

}  // namespace

void EnemyAnimator::Initialize(engine::skeleton::SkeletonAnimation& skeletonAnimation,
                               const EnemyAnimationSettings& settings) {
    skeletonAnimation_ = &skeletonAnimation;
    animationState_ = &skeletonAnimation.GetAnimationState();
    settings_ = &settings;
}

void EnemyAnimator::Connect(EnemyController& controller) {
    activated_ = controller.OnActivated.Subscribe(
        [this, &controller] { Activate(*controller.Setup(), controller.SkinName()); });
    deactivated_ = controller.OnDeactivated.Subscribe(this, &EnemyAnimator::Deactivate);
    hitReaction_ =
        controller.OnHitReaction.Subscribe([this](Powerups::PowerupType effect, bool skeletonAnim) {
            PlayHitAnimation(effect, skeletonAnim);
        });
    deflect_ = controller.OnDeflect.Subscribe(this, &EnemyAnimator::PlayShieldFlash);
    death_ = controller.OnDeath.Subscribe(this, &EnemyAnimator::PlayDeathAnimation);
    directionChange_ =
        controller.Movement().OnDirectionChange.Subscribe(this, &EnemyAnimator::ChangeDirection);
    speedChanged_ = controller.Movement().OnSpeedChanged.Subscribe(this, &EnemyAnimator::SetSpeed);
    deathAnimationFinished_ =
        OnDeathAnimationFinished.Subscribe([&controller] { controller.DeathAnimationFinished(); });
}

void EnemyAnimator::Activate(const EnemySetup& setup, const std::string& skinName) {
    setup_ = &setup;
    offsetApplied_ = false;
    isDead_ = false;

    // The last life may have left its death pose on the tracks (it is held through the fade).
    animationState_->ClearTracks();
    mainTrack_ = nullptr;
    hitTrack_ = nullptr;
    flashTrack_ = nullptr;

    engine::skeleton::Skeleton& skeleton = skeletonAnimation_->GetSkeleton();
    skeleton.SetScale(setup.bodyScale);
    skeletonAnimation_->SetSkin(skinName);
    skeletonAnimation_->SetColor(engine::Color::White());

    engine::TweenManager& tweens = engine::Runtime::Current().Tweens();
    engine::Transform& transform = GetTransform();
    transform.SetLocalScale({kSpawnScale, kSpawnScale, kSpawnScale});
    tweens.Scale(transform, {1.0f, 1.0f, 1.0f}, kSpawnScaleDuration)
        .SetEase(engine::Ease::OutQuint);
    engine::skeleton::SkeletonAnimation* body = skeletonAnimation_;
    tweens
        .To<float>([body] { return body->GetColor().a; }, [this](float a) { SetAlpha(a); }, 1.0f,
                   kSpawnFadeDuration)
        .From(0.0f)
        .SetEase(engine::Ease::OutCubic)
        .SetTarget(skeletonAnimation_);
}

void EnemyAnimator::Deactivate() {
    KillTweens();
}

void EnemyAnimator::OnDestroy() {
    KillTweens();
}

void EnemyAnimator::Tick() {
    const float height = GetTransform().Position().y;
    skeletonAnimation_->Group().sortingOrder =
        kSortingOrderAtOrigin - static_cast<int>(std::lround(height * kSortingOrdersPerUnit));
}

void EnemyAnimator::KillTweens() {
    if (skeletonAnimation_ == nullptr) {
        return;
    }
    engine::Runtime::Current().Tweens().KillAll(skeletonAnimation_);
    deathTween_.Kill();
}

void EnemyAnimator::ChangeDirection(EnemyDirection direction) {
    if (direction != currentDirection_) {
        StopHitTrack(false);
    }
    currentDirection_ = direction;
    engine::skeleton::Skeleton& skeleton = skeletonAnimation_->GetSkeleton();
    const engine::Vector2 bodyScale = setup_->bodyScale;
    // The sideways walk faces right; a negative x scale mirrors it for Left.
    const float x = direction == EnemyDirection::Left ? -bodyScale.x : bodyScale.x;
    skeleton.SetScale({x, bodyScale.y});
    SetWalk(direction == EnemyDirection::Up ? settings_->moveUpAnimation
                                            : settings_->moveSidewaysAnimation);
}

void EnemyAnimator::SetWalk(const std::string& animation) {
    if (!offsetApplied_) {
        // Enemies spawned together would walk in step; a random phase sets them apart.
        mainTrack_ = Play(kMainTrack, animation, true);
        if (mainTrack_ != nullptr) {
            const float fraction = engine::Runtime::Current().GetRandom().Range(0.0f, 1.0f);
            mainTrack_->SetTrackTime(fraction * mainTrack_->AnimationEnd());
        }
        offsetApplied_ = true;
    } else {
        // The new walk picks up the step where the old one was, so a turn does not stumble.
        float phase = 0.0f;
        if (mainTrack_ != nullptr && mainTrack_->AnimationEnd() > 0.0f) {
            phase = mainTrack_->AnimationTime() / mainTrack_->AnimationEnd();
        }
        mainTrack_ = Play(kMainTrack, animation, true);
        if (mainTrack_ != nullptr) {
            mainTrack_->SetTrackTime(phase * mainTrack_->AnimationEnd());
        }
    }
    UpdatePlaybackSpeed();
}

void EnemyAnimator::SetSpeed(float speed) {
    currentSpeed_ = speed;
    UpdatePlaybackSpeed();
}

void EnemyAnimator::UpdatePlaybackSpeed() {
    if (mainTrack_ == nullptr) {
        return;
    }
    mainTrack_->SetTimeScale(settings_->animationBaseSpeed +
                             (currentSpeed_ - settings_->animationReferenceSpeed) *
                                 settings_->animationSpeedCoefficient);
}

bool EnemyAnimator::PlayHitAnimation(Powerups::PowerupType effect, bool skeletonAnim) {
    if (isDead_) {
        return false;
    }
    // The curve maps the elapsed fraction to the blend, so a curve that rises and falls flashes
    // the colour and the scale and brings them back. Both go from white and the unit scale over
    // one duration with one curve, so one tween eases the pulse's progress and blends both.
    const engine::Color color = HitColor(effect);
    const float s = settings_->hitScale;
    engine::Runtime::Current()
        .Tweens()
        .To<float>([] { return 0.0f; }, [this, color, s](float t) { ShowHitPulse(color, s, t); },
                   1.0f, settings_->hitDuration)
        .From(0.0f)
        .SetEase(settings_->hitCurve)
        .SetTarget(skeletonAnimation_);

    if (skeletonAnim) {
        const std::string& animation = currentDirection_ == EnemyDirection::Up
                                           ? settings_->hitUpAnimation
                                           : settings_->hitSidewaysAnimation;
        hitTrack_ = Play(kHitTrack, animation, false);
        if (hitTrack_ != nullptr) {
            hitTrack_->SetOnComplete([this](engine::skeleton::TrackEntry&) { StopHitTrack(true); });
        }
    }
    return true;
}

void EnemyAnimator::PlayShieldFlash() {
    if (isDead_) {
        return;
    }
    // A flash during a flash starts over, so a burst of deflections keeps the shield lit.
    flashTrack_ = Play(kFlashTrack, kShieldFlashAnimation, false);
    if (flashTrack_ != nullptr) {
        flashTrack_->SetOnComplete([this](engine::skeleton::TrackEntry&) {
            animationState_->SetEmptyAnimation(kFlashTrack, 0.0f);
            flashTrack_ = nullptr;
        });
    }
}

void EnemyAnimator::StopHitTrack(bool blend) {
    if (hitTrack_ == nullptr || hitTrack_->IsEmptyAnimation()) {
        return;
    }
    hitTrack_ = Watch(
        animationState_->SetEmptyAnimation(kHitTrack, blend ? settings_->hitMixToNormal : 0.0f));
}

void EnemyAnimator::PlayDeathAnimation() {
    isDead_ = true;
    StopHitTrack(false);
    currentSpeed_ = 1.0f;
    if (mainTrack_ != nullptr) {
        mainTrack_->SetTimeScale(1.0f);
    }

    engine::Random& random = engine::Runtime::Current().GetRandom();
    const bool up = currentDirection_ == EnemyDirection::Up;
    const int r = random.Range(0, 100);
    const std::string* animation = nullptr;
    if (settings_->explosionChance > static_cast<float>(r)) {
        animation = up ? &settings_->explodeUpAnimation : &settings_->explodeSidewaysAnimation;
    } else if (random.Range(0, 2) == 1) {
        animation =
            up ? &settings_->deathUpRightAnimation : &settings_->deathSidewaysRightAnimation;
    } else {
        animation = up ? &settings_->deathUpLeftAnimation : &settings_->deathSidewaysLeftAnimation;
    }
    mainTrack_ = Play(kMainTrack, *animation, false);
    if (mainTrack_ != nullptr) {
        mainTrack_->SetOnComplete([this](engine::skeleton::TrackEntry&) { FadeOut(); });
    } else {
        // A death that cannot play must still end, or the enemy would never return to the pool.
        FadeOut();
    }
}

// The finished death animation stays on its track, holding its last frame through the fade:
// this runtime poses every frame from the setup pose, so clearing the track would stand the
// body back up before it fades. The next activation clears the tracks.
void EnemyAnimator::FadeOut() {
    animationState_->ClearTrack(kHitTrack);
    animationState_->ClearTrack(kFlashTrack);
    mainTrack_ = nullptr;
    hitTrack_ = nullptr;
    flashTrack_ = nullptr;
    engine::skeleton::SkeletonAnimation* body = skeletonAnimation_;
    deathTween_ =
        engine::Runtime::Current()
            .Tweens()
            .To<float>([body] { return body->GetColor().a; }, [this](float a) { SetAlpha(a); },
                       0.0f, settings_->deathFadeOutDuration)
            .From(1.0f)
            .SetDelay(settings_->waitTimeBeforeFadeOut)
            .SetTarget(skeletonAnimation_)
            .OnComplete([this] { OnDeathAnimationFinished.Raise(); });
}

void EnemyAnimator::ShowHitPulse(engine::Color color, float scale, float t) {
    const engine::Color white = engine::Color::White();
    skeletonAnimation_->SetColor({Blend(white.r, color.r, t), Blend(white.g, color.g, t),
                                  Blend(white.b, color.b, t), Blend(white.a, color.a, t)});
    const float s = Blend(1.0f, scale, t);
    GetTransform().SetLocalScale({s, s, s});
}

void EnemyAnimator::SetAlpha(float alpha) {
    engine::Color color = skeletonAnimation_->GetColor();
    color.a = alpha;
    skeletonAnimation_->SetColor(color);
}

engine::Color EnemyAnimator::HitColor(Powerups::PowerupType effect) const {
    switch (effect) {
        case Powerups::PowerupType::Poison:
            return settings_->poisonColor;
        case Powerups::PowerupType::Freeze:
            return settings_->freezeColor;
        case Powerups::PowerupType::AreaDamage:
            return settings_->damageColor;
        case Powerups::PowerupType::Deflect:
            return settings_->deflectColor;
        case Powerups::PowerupType::None:
            break;
    }
    return settings_->hitColor;
}

engine::skeleton::TrackEntry* EnemyAnimator::Play(int track, const std::string& animation,
                                                  bool loop) {
    return Watch(animationState_->SetAnimation(track, animation, loop));
}

engine::skeleton::TrackEntry* EnemyAnimator::Watch(engine::skeleton::TrackEntry* entry) {
    if (entry != nullptr) {
        // A reused entry must not report its end into a pointer that has moved on.
        entry->SetOnEnd([this](engine::skeleton::TrackEntry& ended) {
            if (mainTrack_ == &ended) {
                mainTrack_ = nullptr;
            }
            if (hitTrack_ == &ended) {
                hitTrack_ = nullptr;
            }
            if (flashTrack_ == &ended) {
                flashTrack_ = nullptr;
            }
        });
    }
    return entry;
}
