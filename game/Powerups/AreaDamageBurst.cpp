/*
 * Shows area hits as rings that grow and fade, drawn from a fixed set made in advance. Build
 * creates the hidden rings and subscribes to the area damage event; each hit then goes through
 * Play, which takes the next ring in turn and starts two tweens on it. The tweens and the
 * subscription refer to this object's parts, so OnDestroy ends both.
 */
#include "game/Powerups/AreaDamageBurst.h"

#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "game/Enemy/EnemyEffector.h"

namespace Powerups {

namespace {

// Above the walkers and the bullets (250), under the game canvas (300).
constexpr int kSortingOrder = 260;
// The ring starts at this share of its radius.
constexpr float kStartShare = 0.25f;

}  // namespace

AreaDamageBurst::AreaDamageBurst(const engine::Sprite* ring, engine::Color color)
    : ringSprite_(ring), color_(color) {}

void AreaDamageBurst::Build() {
    engine::Runtime& runtime = Object().GetRuntime();
    rings_.reserve(kRingCount);
    for (int i = 0; i < kRingCount; ++i) {
        engine::SceneObject& object = runtime.CreateObject("Area Burst", &Object());
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        if (ringSprite_ != nullptr) {
            renderer.sprite = *ringSprite_;
        }
        renderer.sortingOrder = kSortingOrder;
        renderer.color = color_;
        renderer.enabled = false;
        rings_.push_back(&renderer);
    }
    areaHits_ = EnemyEffector::OnAreaDamage.Subscribe(
        [this](engine::Vector2 center, float radius) { Play(center, radius); });
}

void AreaDamageBurst::Play(engine::Vector2 center, float radius) {
    if (rings_.empty() || ringSprite_ == nullptr) {
        return;
    }
    ++played_;
    engine::SpriteRenderer* ring = rings_[static_cast<size_t>(next_)];
    // Wraps around the pool: with eight rings, index 7 is followed by 0.
    next_ = (next_ + 1) % static_cast<int>(rings_.size());
    engine::TweenManager& tweens = engine::Runtime::Current().Tweens();
    engine::Transform& transform = ring->GetTransform();
    // Growth runs on the transform and the fade on the renderer, so both targets are cleared. An
    // old fade left running would dim and hide the reused ring in the middle of its new burst.
    tweens.KillAll(&transform);
    tweens.KillAll(ring);
    // The picture is one unit across: its scale is the diameter.
    const float diameter = 2.0f * radius;
    transform.SetPosition({center.x, center.y, 0.0f});
    // For a radius of 2 the ring starts at scale 1 and grows to 4.
    transform.SetLocalScale({diameter * kStartShare, diameter * kStartShare, 1.0f});
    // Restores the alpha that the ring's previous fade took down to zero.
    ring->color = color_;
    ring->enabled = true;
    tweens.Scale(transform, {diameter, diameter, 1.0f}, kDuration).SetEase(engine::Ease::OutQuad);
    tweens
        .To<float>([ring] { return ring->color.a; }, [ring](float a) { ring->color.a = a; }, 0.0f,
                   kDuration)
        .SetTarget(ring)
        .SetEase(engine::Ease::InQuad)
        .OnComplete([ring] { ring->enabled = false; });
}

void AreaDamageBurst::OnDestroy() {
    // Disconnected before the early return below, because the callback holds this object even when
    // no runtime is left.
    areaHits_.Disconnect();
    if (!engine::Runtime::HasCurrent()) {
        return;
    }
    engine::TweenManager& tweens = engine::Runtime::Current().Tweens();
    for (engine::SpriteRenderer* ring : rings_) {
        tweens.KillAll(&ring->GetTransform());
        tweens.KillAll(ring);
    }
}

}  // namespace Powerups
