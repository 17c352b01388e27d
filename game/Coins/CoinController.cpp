#include "game/Coins/CoinController.h"

#include <cmath>
#include <cstdint>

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
    sequence_ = tweens.CreateSequence();
    sequence_.Append(fadeIn).Join(growIn).Append(settle);
    // While it grows in, the coin bursts outward from where it was paid; then it flies to the
    // counter in what is left of the flight, so it credits and lands when it always did.
    if (spawnDuration > 0.0f) {
        const engine::Vector3 burst = transform.Position() + BurstOffset();
        sequence_.Insert(
            0.0f, tweens.Move(transform, burst, spawnDuration).SetEase(engine::Ease::OutQuad));
        sequence_.Insert(
            spawnDuration,
            tweens.Move(transform, target, duration - spawnDuration).SetEase(s.moveEasing));
    } else {
        sequence_.Insert(0.0f, tweens.Move(transform, target, duration).SetEase(s.moveEasing));
    }
    sequence_.InsertCallback(duration * s.activationTiming, [this] { ActivationReached(); })
        .AppendCallback([this] { TargetReached(); });
    sequence_.SetUpdate(engine::TimeStream::Unscaled);
}

// The burst's direction follows the golden angle from one coin to the next, so the coins of one
// payout fan out evenly whatever their count. It is counted here, not drawn from the runtime's
// random numbers: those are play's, and a look must not change what the next draw gives.
engine::Vector3 CoinController::BurstOffset() {
    constexpr double kGoldenAngle = 2.399963229728653;
    constexpr double kTurn = 6.283185307179586;
    constexpr float kShortest = 0.35f;
    constexpr float kLongest = 0.6f;
    const uint32_t index = burstCount_;
    burstCount_ = index + 1;
    const auto angle = static_cast<float>(std::fmod(kGoldenAngle * index, kTurn));
    // The distance goes round five lengths on a cycle of its own, so neighbours do not all go as
    // far.
    const float share = static_cast<float>((index * 7u) % 5u) / 4.0f;
    const float distance = kShortest + (kLongest - kShortest) * share;
    return {std::cos(angle) * distance, std::sin(angle) * distance, 0.0f};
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
