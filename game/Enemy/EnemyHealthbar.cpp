#include "game/Enemy/EnemyHealthbar.h"

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyHealth.h"
#include "game/Enemy/EnemyStats.h"
#include "game/Enemy/HealthbarSettings.h"

namespace {

// The skull sits over the bar's left end, a little larger than the bar is tall, and in front of
// the filling.
constexpr float kBadgeHeightInBars = 2.2f;
constexpr float kBadgeOverlap = 0.25f;

// The blend a tween makes between its start and end values, channel by channel.
float Blend(float from, float to, float t) {
    return from * (1.0f - t) + to * t;
}

}  // namespace

EnemyHealthbar& EnemyHealthbar::Create(engine::SceneObject& enemy,
                                       const HealthbarSettings& settings,
                                       const engine::SpriteCatalog& sprites, int sortingOrder) {
    engine::Runtime& runtime = enemy.GetRuntime();
    engine::SceneObject& bar = runtime.CreateObject("Healthbar", &enemy);
    auto& healthbar = bar.AddComponent<EnemyHealthbar>();
    healthbar.settings = &settings;

    auto& back = bar.AddComponent<engine::SpriteRenderer>();
    back.sortingOrder = sortingOrder;
    float fillWidth = 0.0f;
    if (const engine::Sprite* sprite = sprites.Find("enemies/healthbar_back")) {
        back.sprite = *sprite;
    }
    engine::SceneObject& pivot = runtime.CreateObject("Mask Pivot", &bar);
    engine::SceneObject& fillObject = runtime.CreateObject("Fill", &pivot);
    auto& fillRenderer = fillObject.AddComponent<engine::SpriteRenderer>();
    fillRenderer.sortingOrder = sortingOrder + 1;
    // The filling's pivot is its left end, so the mask pivot sits there and scaling it empties
    // the bar toward the left.
    if (const engine::Sprite* sprite = sprites.Find("enemies/healthbar_fill")) {
        fillRenderer.sprite = *sprite;
        fillWidth = sprite->WorldSize().x;
    }
    pivot.GetTransform().SetLocalPosition({-fillWidth / 2.0f, 0.0f, 0.0f});
    if (const engine::Sprite* sprite = sprites.Find("ui/skull")) {
        engine::SceneObject& badge = runtime.CreateObject("Boss Badge", &bar);
        auto& badgeRenderer = badge.AddComponent<engine::SpriteRenderer>();
        badgeRenderer.sprite = *sprite;
        badgeRenderer.sortingOrder = sortingOrder + 2;
        const engine::Vector2 size = sprite->WorldSize();
        const float barHeight = fillRenderer.sprite ? fillRenderer.sprite->WorldSize().y : 0.0f;
        const float scale = size.y > 0.0f ? kBadgeHeightInBars * barHeight / size.y : 1.0f;
        badge.GetTransform().SetLocalScale({scale, scale, 1.0f});
        badge.GetTransform().SetLocalPosition(
            {-fillWidth / 2.0f - size.x * scale * (0.5f - kBadgeOverlap), 0.0f, 0.0f});
        healthbar.bossBadge_ = &badge;
    }
    healthbar.fill = &fillRenderer;
    healthbar.maskPivot = &pivot.GetTransform();
    healthbar.Initialize();
    return healthbar;
}

void EnemyHealthbar::Initialize() {
    Object().SetActive(false);
}

void EnemyHealthbar::Connect(EnemyController& controller) {
    activated_ =
        controller.OnActivated.Subscribe([this, &controller] { Activate(*controller.Stats()); });
    deactivated_ = controller.OnDeactivated.Subscribe(this, &EnemyHealthbar::Deactivate);
    valueChanged_ = controller.Health().OnValueChanged.Subscribe(this, &EnemyHealthbar::SetValue);
    valueLowerThanZero_ =
        controller.Health().OnValueLowerThanZero.Subscribe(this, &EnemyHealthbar::Hide);
}

void EnemyHealthbar::Activate(const EnemyStats& stats) {
    stats_ = &stats;
    if (bossBadge_ != nullptr) {
        bossBadge_->SetActive(stats.bossType != BossType::None);
    }
    SetupTransform();
    ResetValues();
}

void EnemyHealthbar::SetupTransform() {
    const engine::Vector2 position = stats_->setup->healthbarPosition;
    GetTransform().SetLocalPosition({position.x, position.y, 0.0f});
    GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
}

void EnemyHealthbar::ResetValues() {
    maskPivot->SetLocalScale({1.0f, 1.0f, 1.0f});
    fill->color = settings->colorLerp.Evaluate(1.0f);
    isVisible_ = false;
}

bool EnemyHealthbar::ShowsBossBadge() const {
    return bossBadge_ != nullptr && bossBadge_->ActiveSelf();
}

void EnemyHealthbar::SetValue(double value) {
    // A first hit that kills never shows the bar.
    if (value <= 0.0) {
        Deactivate();
        return;
    }
    engine::TweenManager& tweens = engine::Runtime::Current().Tweens();
    if (!isVisible_) {
        Object().SetActive(true);
        isVisible_ = true;
        const engine::Vector2 scale = stats_->setup->healthbarScale;
        scaleTween_ =
            tweens.Scale(GetTransform(), {scale.x, scale.y, 1.0f}, settings->scaleDuration)
                .From(engine::Vector3{0.0f, 0.0f, 0.0f})
                .SetEase(settings->scaleEasing);
    }
    // Against the kind's health for this wave, so the bar shows the fraction of the maximum.
    const float fraction = static_cast<float>(value / stats_->health);
    // A new hit's fill takes over from where the last one has got to.
    fillTween_.Kill();
    fillTo_ = fraction;
    colorTo_ = settings->colorLerp.Evaluate(fraction);
    // The tween eases its progress from 0 to 1; like any tween it reads where it starts from
    // when it starts.
    fillTween_ =
        tweens
            .To<float>(
                [this] {
                    fillFrom_ = maskPivot->LocalScale().x;
                    colorFrom_ = fill->color;
                    return 0.0f;
                },
                [this](float progress) { ShowFill(progress); }, 1.0f, settings->fillDuration)
            .SetEase(settings->fillEasing)
            .SetTarget(maskPivot);
}

void EnemyHealthbar::ShowFill(float progress) {
    engine::Vector3 scale = maskPivot->LocalScale();
    scale.x = Blend(fillFrom_, fillTo_, progress);
    maskPivot->SetLocalScale(scale);
    fill->color = {
        Blend(colorFrom_.r, colorTo_.r, progress), Blend(colorFrom_.g, colorTo_.g, progress),
        Blend(colorFrom_.b, colorTo_.b, progress), Blend(colorFrom_.a, colorTo_.a, progress)};
}

void EnemyHealthbar::Hide() {
    Deactivate();
}

void EnemyHealthbar::Deactivate() {
    KillTweens();
    isVisible_ = false;
    Object().SetActive(false);
}

void EnemyHealthbar::OnDestroy() {
    KillTweens();
}

void EnemyHealthbar::KillTweens() {
    scaleTween_.Kill();
    fillTween_.Kill();
}
