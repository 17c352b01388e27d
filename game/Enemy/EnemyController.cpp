/*
 * Carries one enemy through its pooled lives: activation arms it, the frame tick moves it and runs
 * its effects, and death or deactivation disarms it. The flag canTakeDamage_ is the gate shared by
 * ticking, hits, reactions and death, so once it drops, late calls fall through. Damage is
 * accounted for twice, first as expected when a shot is announced through ExpectBullet, then as
 * real in Hit, which ends in the health component. Health reports back through the event
 * subscribed in Initialize, which leads to Die. Initialize must run before the first activation,
 * since the settings are read without a check.
 */
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyManager.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Enemy/EnemyEffector.h"
#include "game/Enemy/EnemyHealth.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Enemy/EnemySettings.h"
#include "game/Enemy/EnemyVariation.h"

namespace {

// Room for the bullets a Cop turns away at once, so deciding does not allocate in play.
constexpr size_t kDeflectingCapacity = 16;

// A named object rather than a temporary, because skinName_ keeps the address of the string it is
// given and SkinName returns a reference to it.
const std::string kNoSkin;

}  // namespace

using Powerups::PowerupType;

EnemyController::EnemyController(EnemyHealth& health, EnemyMovement& movement,
                                 EnemyEffector& effector, engine::Collider2D& detectCollider)
    : health_(health), movement_(movement), effector_(effector), detectCollider_(detectCollider) {}

EnemyController::~EnemyController() = default;

// The three parts and the collider are added first because the controller's constructor binds
// references to them. The result still needs Initialize and then Activate before it can act.
EnemyController& EnemyController::CreateFromTemplate(engine::SceneObject& parent,
                                                     const EnemySettings& settings) {
    engine::SceneObject& object = parent.GetRuntime().CreateObject("Enemy", &parent);
    auto& health = object.AddComponent<EnemyHealth>();
    auto& movement = object.AddComponent<EnemyMovement>();
    auto& effector = object.AddComponent<EnemyEffector>();
    auto& collider = object.AddComponent<engine::CircleCollider2D>(settings.detectRadius);
    collider.layer = settings.detectLayer;
    return object.AddComponent<EnemyController>(health, movement, effector, collider);
}

void EnemyController::Initialize(const EnemySettings& settings,
                                 const Powerups::PowerupSettings& powerupSettings,
                                 const SoundLibrary& sounds) {
    settings_ = &settings;
    sounds_ = &sounds;
    canTakeDamage_ = false;
    movement_.Initialize(settings);
    effector_.Initialize(*this, settings, powerupSettings);
    deflectingList_.clear();
    deflectingList_.reserve(kDeflectingCapacity);
    // Death is driven by the health component: Hit only lowers the value, and this subscription
    // turns the result into Die.
    dieOnZero_ = health_.OnValueLowerThanZero.Subscribe([this] { Die(); });
    pathEnd_ = movement_.OnPathEndReached.Subscribe([this] { PathEndReached(); });
}

void EnemyController::Activate(const EnemyStats& stats, float distance, int currentWave,
                               int chaosStart) {
    const std::string& skin = stats.setup != nullptr ? stats.setup->defaultSkinName : kNoSkin;
    Activate(stats, skin, distance, currentWave, chaosStart);
}

void EnemyController::Activate(const EnemyVariation& variation, float distance, int currentWave,
                               int chaosStart) {
    Activate(*variation.Stats(), variation.skinName, distance, currentWave, chaosStart);
}

void EnemyController::Activate(const EnemyStats& stats, const std::string& skinName, float distance,
                               int currentWave, int chaosStart) {
    // Stats, setup and skin are stored before OnActivated is raised, because its listeners read
    // them from the controller.
    ++life_;
    stats_ = &stats;
    setup_ = stats.setup.get();
    skinName_ = &skinName;
    canPlayHitReaction_ = true;
    hitTimer_ = 0.0f;
    OnActivated.Raise();
    SetupValues(distance, currentWave, chaosStart);
}

void EnemyController::SetupValues(float distance, int currentWave, int chaosStart) {
    movement_.Activate(*stats_, distance, currentWave, chaosStart);
    health_.Activate(stats_->health);
    effector_.Activate();
    // Set only after movement, health and effects hold the new life's values. What the last life
    // left in the expected damage and the deflection list is dropped as well, so old bullets do
    // not count against this one.
    canTakeDamage_ = true;
    expectedDamage_ = 0.0;
    deflectingList_.clear();
    // Die or ExpectBullet may have switched the collider off during the previous life.
    detectCollider_.SetEnabled(true);
    Object().SetActive(true);
    if (setup_ != nullptr && sounds_ != nullptr) {
        AudioManager::Play(sounds_->Find(setup_->spawnSound));
    }
}

void EnemyController::Deactivate() {
    OnDeactivated.Raise();
    effector_.DisableEffects();
    engine::Runtime::Current().Tweens().KillAll(&GetTransform());
    canTakeDamage_ = false;
    Object().SetActive(false);
}

void EnemyController::Tick() {
    if (!canTakeDamage_) {
        return;
    }
    movement_.UpdateMovement();
    effector_.UpdateEffector();
    // The movement or an effect may have ended this life within the frame.
    if (!canTakeDamage_ || canPlayHitReaction_) {
        return;
    }
    hitTimer_ -= engine::Runtime::Current().GetTime().DeltaTime();
    if (hitTimer_ <= 0.0f) {
        canPlayHitReaction_ = true;
    }
}

void EnemyController::ExpectBullet(const void* bullet, double damage) {
    if (stats_ != nullptr && stats_->bossType == BossType::Cop) {
        const float r = engine::Runtime::Current().GetRandom().Value();
        // The choice is made at firing time and remembered by the bullet's address until
        // CheckBossCanGetHit finds it on arrival.
        if (r <= settings_->copDeflectingChance) {
            // A bullet turned away is no damage on its way.
            deflectingList_.push_back(bullet);
            return;
        }
    }
    expectedDamage_ += damage;
    // With health 10 and 6 already expected, a bullet of 4 brings the sum to 10, the difference to
    // 0, and the collider goes off.
    if (health_.Value() - expectedDamage_ <= 0.0) {
        // The enemy leaves every tower's range; the bullets already flying still hit it.
        detectCollider_.SetEnabled(false);
    }
}

bool EnemyController::CheckBossCanGetHit(const void* bullet) {
    switch (stats_->bossType) {
        case BossType::Fat:
            effector_.SetEffect(BossType::Fat);
            return true;
        case BossType::Cop: {
            auto it = std::find(deflectingList_.begin(), deflectingList_.end(), bullet);
            if (bullet == nullptr || it == deflectingList_.end()) {
                return true;
            }
            // Removes one entry per arrival. The bullet's damage was never added to
            // expectedDamage_, so returning false, which skips the subtraction in Hit, keeps the
            // sum balanced.
            deflectingList_.erase(it);
            AudioManager::Play(settings_->bossDeflectSound);
            OnDeflect.Raise();
            PlayHitReaction(PowerupType::Deflect, false);
            return false;
        }
        case BossType::None:
        case BossType::Hazmat:
        case BossType::Tourist:
            return true;
    }
    return true;
}

void EnemyController::Hit(const void* bullet, double damage, PowerupType powerup) {
    if (canTakeDamage_ && CheckBossCanGetHit(bullet)) {
        Hit(damage, powerup, true, true);
    }
}

void EnemyController::Hit(double damage, PowerupType effect, bool startPowerup, bool skeletonAnim) {
    // With no bullet a Cop never deflects: the check only starts a Fat's burst, on every hit.
    if (!canTakeDamage_ || !CheckBossCanGetHit(nullptr)) {
        return;
    }
    const bool boss = stats_->bossType != BossType::None;
    // The outcome is worked out before the health changes: health 5 and damage 5 already count as
    // a killing hit.
    if (health_.Value() - damage <= 0.0) {
        PlayHitReaction(effect, false);
        if (startPowerup) {
            effector_.SetEffect(effect, damage, false);
        }
    } else {
        if (PlayHitReaction(effect, skeletonAnim)) {
            AudioManager::Play(boss ? settings_->bossHitSound : settings_->enemyHitSound);
        }
        if (startPowerup) {
            effector_.SetEffect(effect, damage, true);
        }
    }
    // Poison ticks and area hits were never expected, so the sum can go below zero and the
    // collider then goes off later than the bullets in flight alone would say.
    expectedDamage_ -= damage;
    if (effect != PowerupType::None) {
        if (EnemyManager* manager = EnemyManager::Instance()) {
            manager->CountEffectHit(effect);
        }
    }
    // Comes last because it can lead straight into Die, which clears canTakeDamage_;
    // PlayHitReaction would then refuse the pulse of the killing hit.
    health_.Decrease(damage);
}

bool EnemyController::PlayHitReaction(PowerupType effect, bool skeletonAnim) {
    if (!canPlayHitReaction_ || !canTakeDamage_) {
        return false;
    }
    OnHitReaction.Raise(effect, skeletonAnim);
    canPlayHitReaction_ = false;
    // Adding instead of assigning carries over the last frame's overshoot: a timer that ended at
    // -0.01 with a cooldown of 0.2 starts at 0.19, so frame length does not stretch the average
    // pace.
    hitTimer_ += settings_->hitCooldown;
    return true;
}

void EnemyController::Die() {
    if (!canTakeDamage_) {
        return;
    }
    // Cleared before any event goes out, so a listener that deals damage or triggers Die again
    // finds the gate closed.
    canTakeDamage_ = false;
    detectCollider_.SetEnabled(false);
    effector_.DisableEffects();
    OnDeath.Raise();
    const bool hasVisuals = OnDeath.HandlerCount() > 0;
    AudioManager::Play(stats_->bossType != BossType::None ? settings_->bossDeathSound
                                                          : settings_->enemyDeathSound);
    OnEnemyDeath.Raise(*this);
    // Runs after OnEnemyDeath, so listeners handle the death before the enemy is reported as
    // finished.
    if (!hasVisuals) {
        DeathAnimationFinished();
    }
}

void EnemyController::DeathAnimationFinished() {
    OnDeathAnimationFinished.Raise(*this);
}

void EnemyController::PathEndReached() {
    OnPathEndReached.Raise(*this);
}

engine::Vector3 EnemyController::HitPoint() const {
    // Without a setup the offset is zero and the point rests on the path alone.
    const engine::Vector2 offset = setup_ != nullptr ? setup_->hitPoint : engine::Vector2{};
    return engine::Vector3(offset +
                           movement_.GetPointWithOffset(settings_->hitpointDistanceOffset));
}

const std::string& EnemyController::SkinName() const {
    return skinName_ != nullptr ? *skinName_ : kNoSkin;
}
