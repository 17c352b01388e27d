/*
 * Two inputs drive the bin: Enable and Disable from outside, and the tower count from
 * TowerManager. They meet in the flags validated_, enabled_ and hidden_, which decide when Show
 * and Hide run. The hover and throw-away methods first kill the running fade and scale, then start
 * new ones through FadeTo and ScaleTo.
 */
#include "game/UI/Trash.h"

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/Audio/AudioManager.h"
#include "game/Tower/TowerManager.h"
#include "game/UI/TrashSettings.h"

Trash::Trash(engine::Image& image, const TrashSettings& settings)
    : image_(image), settings_(settings) {}

Trash::~Trash() = default;

void Trash::Initialize() {
    Object().SetActive(false);
    hidden_ = true;
    // Must be read before the first Enable, which may set the opacity to 0; later fades return to
    // this value.
    imageAlpha_ = image_.color.a;
    towerCountChanged_ =
        TowerManager::OnTowerCountChanged.Subscribe([this](int count) { CheckTowerCount(count); });
}

void Trash::Enable() {
    enabled_ = true;
    if (!validated_) {
        // Waits unseen until a second tower comes; the colour stays for the fade in.
        KillTweens();
        SetAlpha(0.0f);
        hidden_ = true;
    } else if (hidden_) {
        Show();
    }
    Object().SetActive(true);
}

void Trash::Disable() {
    enabled_ = false;
    Object().SetActive(false);
}

engine::Vector2 Trash::Position() const {
    return GetTransform().Position().XY();
}

engine::Vector2 Trash::GetSnapPoint() const {
    return Position() + settings_.offsetPoint;
}

void Trash::TowerEntered() {
    KillTweens();
    ScaleTo(settings_.scaleMultiplier, settings_.scaleDuration).SetEase(settings_.scaleEasing);
    FadeTo(1.0f, settings_.scaleDuration);
}

void Trash::TowerExited() {
    KillTweens();
    ScaleTo(1.0f, settings_.scaleDuration).SetEase(settings_.scaleEasing);
    FadeTo(imageAlpha_, settings_.scaleDuration);
}

void Trash::TowerTrashed() {
    isTrashing_ = true;
    KillTweens();
    ScaleTo(1.0f, settings_.trashDuration)
        .From(engine::Vector3{settings_.scaleMultiplier, settings_.scaleMultiplier, 1.0f})
        .SetEase(settings_.trashEase);
    FadeTo(imageAlpha_, settings_.trashDuration).OnComplete([this] { OnTrashingComplete(); });
    AudioManager::Play(settings_.trashSound);
}

void Trash::OnDestroy() {
    KillTweens();
}

void Trash::CheckTowerCount(int count) {
    // Updated even while the bin is off, so that Enable can rely on it.
    validated_ = count > 1;
    if (!enabled_) {
        return;
    }
    if (count < 2) {
        // A bin still bouncing from a throw-away fades out when the bounce ends.
        if (!isTrashing_ && !hidden_) {
            Hide();
        }
    } else if (hidden_) {
        Show();
    }
}

// Killing the old fade also drops a fade out still waiting for its delay.
void Trash::Show() {
    hidden_ = false;
    fadeTween_.Kill();
    SetAlpha(0.0f);
    fadeTween_ = FadeTo(imageAlpha_, settings_.showHideDuration);
}

void Trash::Hide() {
    // Set before the fade starts, so Interactable turns false at once, even while the delay leaves
    // the picture visible.
    hidden_ = true;
    fadeTween_.Kill();
    fadeTween_ = FadeTo(0.0f, settings_.showHideDuration);
    fadeTween_.SetDelay(settings_.hideDelay);
}

void Trash::OnTrashingComplete() {
    isTrashing_ = false;
    // Does the hiding that CheckTowerCount put off during the bounce. The count is judged afresh:
    // if a second tower has come meanwhile, the bin stays.
    if (!validated_ && !hidden_) {
        Hide();
    }
}

// The fade holds a plain pointer to the image, so OnDestroy calls this to end it in time.
void Trash::KillTweens() {
    fadeTween_.Kill();
    scaleTween_.Kill();
}

engine::Tween Trash::FadeTo(float alpha, float duration) {
    engine::Image* image = &image_;
    fadeTween_ = engine::Runtime::Current()
                     .Tweens()
                     .To<float>([image] { return image->color.a; },
                                [image](float value) { image->color.a = value; }, alpha, duration)
                     .SetTarget(image)
                     .SetUpdate(engine::TimeStream::Unscaled);
    return fadeTween_;
}

engine::Tween Trash::ScaleTo(float scale, float duration) {
    scaleTween_ = engine::Runtime::Current()
                      .Tweens()
                      .Scale(GetTransform(), engine::Vector3{scale, scale, 1.0f}, duration)
                      .SetUpdate(engine::TimeStream::Unscaled);
    return scaleTween_;
}

void Trash::SetAlpha(float alpha) {
    image_.color.a = alpha;
}
