#include "game/Coins/CoinController.h"

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/Audio/AudioManager.h"
#include "game/Coins/MoneyManager.h"
#include "game/Coins/MoneySettings.h"

namespace Coins {

namespace {

// Where the coin should land: the middle of a HUD element (its canvas brought up to date), or
// the position of a plain object.
engine::Vector3 TargetPoint(const engine::Transform& target) {
    if (auto* rect = target.Owner().GetComponent<engine::RectTransform>()) {
        return rect->WorldCenter();
    }
    return target.Position();
}

}  // namespace

CoinController::~CoinController() {
    // Its callbacks point at this coin.
    if (engine::Runtime::HasCurrent()) {
        sequence_.Kill();
    }
}

CoinController& CoinController::CreateFromTemplate(engine::SceneObject& parent,
                                                   const MoneySettings& settings,
                                                   const engine::SpriteCatalog& sprites) {
    engine::SceneObject& object = parent.GetRuntime().CreateObject("Coin", &parent);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    if (const engine::Sprite* sprite = sprites.Find(settings.coinTemplate.sprite)) {
        renderer.sprite = *sprite;
    }
    renderer.sortingLayer = settings.coinTemplate.sortingLayer;
    renderer.sortingOrder = settings.coinTemplate.sortingOrder;
    return object.AddComponent<CoinController>(renderer);
}

void CoinController::Initialize(std::string newName, engine::Transform& target,
                                const MoneySettings& settings) {
    target_ = &target;
    settings_ = &settings;
    Object().SetName(std::move(newName));
    Object().SetActive(false);
}

void CoinController::Activate(double value, engine::Vector2 startPosition) {
    value_ = value;
    activated_ = false;
    Object().SetActive(true);
    GetTransform().SetPosition(engine::Vector3(startPosition));
    const float size =
        engine::Runtime::Current().GetRandom().Range(settings_->minSize, settings_->maxSize);
    GetTransform().SetLocalScale({size, size, size});
    MoveAnimation();
    AudioManager::Play(settings_->popSound);
}

void CoinController::MoveAnimation() {
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::TweenManager& tweens = runtime.Tweens();
    engine::Transform& transform = GetTransform();
    const MoneySettings& s = *settings_;

    const float duration = runtime.GetRandom().Range(s.totalDurationMin, s.totalDurationMax);
    const engine::Vector3 target = TargetPoint(*target_).XY();
    const float spawnDuration = duration * s.spawnTiming;
    const engine::Vector3 startScale = transform.LocalScale();

    engine::SpriteRenderer* renderer = &spriteRenderer_;
    engine::Tween fadeIn =
        tweens
            .To<float>([renderer] { return renderer->color.a; },
                       [renderer](float alpha) { renderer->color.a = alpha; }, 1.0f, spawnDuration)
            .From(0.0f)
            .SetEase(s.spawnEasing)
            // Found with the coin's other tweens when its object goes.
            .SetTarget(&transform);
    engine::Tween growIn = tweens.Scale(transform, startScale, spawnDuration)
                               .From(engine::Vector3{0.0f, 0.0f, 0.0f})
                               .SetEase(s.spawnEasing);
    engine::Tween settle =
        tweens
            .Scale(transform, engine::Vector3::One(), s.scaleDuration * (duration - spawnDuration))
            .SetEase(s.scaleEasing);
    engine::Tween move = tweens.Move(transform, target, duration).SetEase(s.moveEasing);

    sequence_ = tweens.CreateSequence();
    sequence_.Append(fadeIn)
        .Join(growIn)
        .Append(settle)
        .Insert(0.0f, move)
        .InsertCallback(duration * s.activationTiming, [this] { ActivationReached(); })
        .AppendCallback([this] { TargetReached(); });
    sequence_.SetUpdate(engine::TimeStream::Unscaled);
}

void CoinController::ForceActivation() {
    if (!activated_) {
        ActivationReached();
    }
}

void CoinController::ActivationReached() {
    activated_ = true;
    if (MoneyManager* manager = MoneyManager::Instance()) {
        manager->AddValue(value_);
    }
    AudioManager::Play(settings_->collectSound);
}

void CoinController::TargetReached() {
    OnTargetReached.Raise(*this);
}

void CoinController::Deactivate() {
    sequence_.Kill();
    sequence_ = {};
    Object().SetActive(false);
}

}  // namespace Coins
