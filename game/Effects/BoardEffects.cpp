#include "game/Effects/BoardEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "game/Drops/DropController.h"
#include "game/Tower/TowerAnimator.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerManager.h"

namespace {

// The merge over the towers of its layer (and, on the ground layer, over the area rings at 260
// and under the game canvas at 300). The rest on the board's layer: the smoke at the bin over
// the canvas it stands on, under the coins (500); the dust just over the box that raised it
// (landed boxes lie at order 0).
constexpr int kBoardLayer = 0;
constexpr int kMergeOrder = 270;
constexpr int kPuffOrder = 450;
constexpr int kDustOrder = 1;

constexpr engine::Color kFlashColor{1.0f, 1.0f, 1.0f, 0.95f};
// The game's gold.
constexpr engine::Color kRingColor{1.0f, 0.788f, 0.235f, 1.0f};
constexpr engine::Color kPuffColor{0.90f, 0.91f, 0.94f, 0.95f};
// The road's sand, a little lighter.
constexpr engine::Color kDustColor{0.95f, 0.87f, 0.69f, 0.9f};

constexpr float kPi = 3.14159265f;

engine::TweenManager& Tweens() {
    return engine::Runtime::Current().Tweens();
}

}  // namespace

void BoardEffects::Build() {
    BuildPool(Kind::MergeFlash, sprites_.flash, kBoardLayer, kMergeOrder + 1);
    BuildPool(Kind::MergeRing, sprites_.ring, kBoardLayer, kMergeOrder);
    BuildPool(Kind::BinPuff, sprites_.puff, kBoardLayer, kPuffOrder);
    BuildPool(Kind::BoxDust, sprites_.dust, kBoardLayer, kDustOrder);
    merged_ = TowerManager::OnTowersMerged.Subscribe(
        [this](TowerController& tower) { PlayMerge(tower); });
    trashed_ =
        TowerManager::OnTowerTrashed.Subscribe([this](engine::Vector2 at) { PlayBinPuff(at); });
    landed_ = Drops::DropController::OnAnyBoxLanded.Subscribe(
        [this](engine::Vector2 at) { PlayBoxDust(at); });
}

void BoardEffects::BuildPool(Kind kind, const engine::Sprite* sprite, int layer, int order) {
    Pool& pool = pools_[Index(kind)];
    if (sprite == nullptr) {
        return;
    }
    engine::Runtime& runtime = Object().GetRuntime();
    const int count = PartsOf(kind) * kEffectsAtOnce;
    pool.pictures.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& object = runtime.CreateObject("Board Effect", &Object());
        auto& renderer = object.AddComponent<engine::SpriteRenderer>(*sprite);
        renderer.sortingLayer = layer;
        renderer.sortingOrder = order;
        renderer.enabled = false;
        pool.pictures.push_back(&renderer);
    }
}

engine::SpriteRenderer* BoardEffects::Take(Kind kind) {
    Pool& pool = pools_[Index(kind)];
    if (pool.pictures.empty()) {
        return nullptr;
    }
    engine::SpriteRenderer* picture = pool.pictures[static_cast<size_t>(pool.next)];
    pool.next = (pool.next + 1) % static_cast<int>(pool.pictures.size());
    return picture;
}

void BoardEffects::PlayMerge(TowerController& merged) {
    const engine::Vector2 at = merged.GetTransform().Position().XY();
    ++pools_[Index(Kind::MergeFlash)].played;
    ++pools_[Index(Kind::MergeRing)].played;
    // On the tower's own layer, so a merge on the panel shows over the shelf as one on the
    // ground does over the board.
    const int layer = merged.Animator().Layer();
    if (engine::SpriteRenderer* flash = Take(Kind::MergeFlash)) {
        flash->sortingLayer = layer;
        Launch(*flash, {.from = at,
                        .to = at,
                        .startSize = 0.7f,
                        .endSize = 1.9f,
                        .color = kFlashColor,
                        .duration = 0.28f});
    }
    if (engine::SpriteRenderer* ring = Take(Kind::MergeRing)) {
        ring->sortingLayer = layer;
        Launch(*ring, {.from = at,
                       .to = at,
                       .startSize = 0.5f,
                       .endSize = 2.6f,
                       .color = kRingColor,
                       .duration = 0.45f});
    }
    merged.Animator().PopTierLabel();
}

void BoardEffects::PlayBinPuff(engine::Vector2 at) {
    ++pools_[Index(Kind::BinPuff)].played;
    // One ball in the middle, the others thrown out evenly round it and drifting up, as smoke.
    const int parts = PartsOf(Kind::BinPuff);
    for (int i = 0; i < parts; ++i) {
        engine::SpriteRenderer* ball = Take(Kind::BinPuff);
        if (ball == nullptr) {
            return;
        }
        engine::Vector2 to = at + engine::Vector2{0.0f, 0.3f};
        float size = 1.0f;
        if (i > 0) {
            const float angle =
                2.0f * kPi * static_cast<float>(i - 1) / static_cast<float>(parts - 1);
            to = at + engine::Vector2{std::cos(angle), std::sin(angle)} * 0.7f +
                 engine::Vector2{0.0f, 0.2f};
            size = 0.7f;
        }
        Launch(*ball, {.from = at,
                       .to = to,
                       .startSize = size * 0.5f,
                       .endSize = size,
                       .color = kPuffColor,
                       .duration = kLongestDuration});
    }
}

void BoardEffects::PlayBoxDust(engine::Vector2 at) {
    ++pools_[Index(Kind::BoxDust)].played;
    // Clouds pushed out sideways along the ground from under the box's edges, two each side, the
    // outer ones furthest; drawn before the box's foot, which hides the ground it stands on.
    const int parts = PartsOf(Kind::BoxDust);
    for (int i = 0; i < parts; ++i) {
        engine::SpriteRenderer* cloud = Take(Kind::BoxDust);
        if (cloud == nullptr) {
            return;
        }
        const float side = (i % 2 == 0 ? -1.0f : 1.0f) * (i < 2 ? 1.0f : 0.55f);
        const engine::Vector2 from = at + engine::Vector2{side * 0.4f, 0.02f};
        const engine::Vector2 to =
            at + engine::Vector2{side * 1.05f, 0.12f + 0.12f * (1.0f - side * side)};
        // Dust belongs to the fall, so it runs on game time as the box does.
        Launch(*cloud, {.from = from,
                        .to = to,
                        .startSize = 0.35f,
                        .endSize = 0.75f,
                        .color = kDustColor,
                        .duration = 0.5f,
                        .stream = engine::TimeStream::Scaled});
    }
}

int BoardEffects::Showing(Kind kind) const {
    const auto& pictures = pools_[Index(kind)].pictures;
    return static_cast<int>(
        std::count_if(pictures.begin(), pictures.end(),
                      [](const engine::SpriteRenderer* p) { return p->enabled; }));
}

void BoardEffects::Launch(engine::SpriteRenderer& picture, const Motion& motion) {
    Stop(picture);
    engine::TweenManager& tweens = Tweens();
    engine::Transform& transform = picture.GetTransform();
    transform.SetPosition({motion.from.x, motion.from.y, 0.0f});
    transform.SetLocalScale({motion.startSize, motion.startSize, 1.0f});
    picture.color = motion.color;
    picture.enabled = true;
    tweens.Move(transform, {motion.to.x, motion.to.y, 0.0f}, motion.duration)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(motion.stream);
    tweens.Scale(transform, {motion.endSize, motion.endSize, 1.0f}, motion.duration)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(motion.stream);
    engine::SpriteRenderer* fading = &picture;
    tweens
        .To<float>([fading] { return fading->color.a; },
                   [fading](float alpha) { fading->color.a = alpha; }, 0.0f, motion.duration)
        .SetTarget(fading)
        .SetEase(engine::Ease::InQuad)
        .SetUpdate(motion.stream)
        .OnComplete([fading] { fading->enabled = false; });
}

void BoardEffects::Stop(engine::SpriteRenderer& picture) {
    engine::TweenManager& tweens = Tweens();
    tweens.KillAll(&picture.GetTransform());
    tweens.KillAll(&picture);
    picture.enabled = false;
}

void BoardEffects::OnDestroy() {
    merged_.Disconnect();
    trashed_.Disconnect();
    landed_.Disconnect();
    if (!engine::Runtime::HasCurrent()) {
        return;
    }
    // The tweens' callbacks point at the pictures, which go with this object.
    for (const Pool& pool : pools_) {
        for (engine::SpriteRenderer* picture : pool.pictures) {
            Stop(*picture);
        }
    }
}
