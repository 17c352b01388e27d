/*
 * Turns pointer events into the press animation, the click sound and OnClick. Pointer down sinks
 * and darkens the parts; pointer up starts a routine that waits a frame and then reads
 * buttonClicked_ to tell a click from a finger that slid off. A click pulses the button, raises
 * the event and holds before the parts come back up. Initialize must run after the element lists
 * and the offset are set, while the parts are at rest, because it records their rest and pressed
 * states.
 */
#include "game/UI/Buttons/PressableButton.h"

#include "engine/core/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/Audio/AudioManager.h"
#include "game/Tools/Utils.h"
#include "game/UI/Buttons/ButtonSettings.h"

namespace UI::Buttons {

namespace {

// Only y is driven: x is read afresh at each step, so other code may move the part sideways
// meanwhile. The tween keeps a reference to the rect, which must outlive it, and names the rect as
// target so that KillAll can find it.
engine::Tween MoveY(engine::RectTransform& rect, float y, float duration) {
    return engine::Runtime::Current()
        .Tweens()
        .To<float>([&rect] { return rect.AnchoredPosition().y; },
                   [&rect](float value) {
                       rect.SetAnchoredPosition({rect.AnchoredPosition().x, value});
                   },
                   y, duration)
        .SetTarget(&rect);
}

engine::Tween Fade(engine::Graphic& graphic, engine::Color color, float duration) {
    return engine::Runtime::Current()
        .Tweens()
        .To<engine::Color>([&graphic] { return graphic.color; },
                           [&graphic](engine::Color value) { graphic.color = value; }, color,
                           duration)
        .SetTarget(&graphic);
}

}  // namespace

void PressableButton::Initialize() {
    LoadGraphics();
    LoadRects();
}

// The color found now becomes the rest color. Calling this while a part is darkened would record
// the dark color as normal and darken it once more for the pressed state.
void PressableButton::LoadGraphics() {
    graphics_.clear();
    for (engine::Graphic* graphic : darkenElements) {
        if (graphic != nullptr) {
            graphics_.push_back(
                {graphic, graphic->color, Utils::DarkenColor(graphic->color, settings_->darken)});
        }
    }
}

void PressableButton::LoadRects() {
    rects_.clear();
    for (engine::RectTransform* rect : moveElements) {
        if (rect != nullptr) {
            const float startY = rect->AnchoredPosition().y;
            // The offset is added to the rest height: a part at 10 with an offset of -6 is pressed
            // at 4.
            rects_.push_back({rect, startY, startY + moveOffset});
        }
    }
}

void PressableButton::PrepareButton() {
    // A hold or a release still waiting from before would otherwise animate the fresh button.
    StopRoutine(releaseRoutine_);
    StopRoutine(clickRoutine_);
    // Comes before the resets below, since a tween still running would overwrite the restored
    // position or color at its next step.
    KillTweens();
    for (const ButtonRect& rect : rects_) {
        rect.transform->SetAnchoredPosition({rect.transform->AnchoredPosition().x, rect.startY});
    }
    for (const ButtonGraphic& graphic : graphics_) {
        graphic.graphic->color = graphic.startColor;
    }
    // The click routine stopped above can no longer clear this flag. Left set, it would make the
    // next release count as a click even if the finger had slid off.
    buttonClicked_ = false;
}

// A separate flag marks the override, so every value, 0 and 1 included, can replace the shared
// scaleAmount.
void PressableButton::SetClickScale(float set) {
    clickScale = set;
    customClickScale = true;
}

float PressableButton::GetClickScale() const {
    return customClickScale ? clickScale : settings_->scaleAmount;
}

void PressableButton::SetClickSound(const SoundData* sound) {
    clickSound = sound;
    playSoundOnClick = sound != nullptr;
}

void PressableButton::OnPointerDown(const engine::PointerEventData&) {
    if (IsPressable()) {
        PressDownAnimation();
    }
}

void PressableButton::OnPointerUp(const engine::PointerEventData&) {
    if (IsPressable()) {
        // A newer release replaces one still waiting, so only one routine gets to read the click
        // flag.
        StopRoutine(releaseRoutine_);
        releaseRoutine_ = StartRoutine(ReleaseAfterFrame());
    }
}

void PressableButton::OnPointerClick(const engine::PointerEventData&) {
    if (IsPressable()) {
        buttonClicked_ = true;
    }
}

void PressableButton::OnDestroy() {
    // When the runtime is already gone there is no tween manager to ask. Otherwise the tweens have
    // to stop here, as they hold references to the parts.
    if (engine::Runtime::HasCurrent()) {
        KillTweens();
    }
}

engine::Routine PressableButton::ReleaseAfterFrame() {
    // The click of this same release is dispatched right after the release.
    co_await engine::NextFrame{};
    if (buttonClicked_) {
        clickRoutine_ = StartRoutine(ClickRoutine());
    } else {
        // The finger left the button before it lifted.
        PressUpAnimation();
    }
}

engine::Routine PressableButton::ClickRoutine() {
    ClickAnimation();
    if (playSoundOnClick) {
        AudioManager::Play(clickSound);
    }
    // Raised before the hold, so listeners act at once; with a pressHold of 0.2 the parts start to
    // rise 0.2 real seconds later.
    OnClick.Raise();
    co_await engine::WaitFor{settings_->ClickDelay()};
    buttonClicked_ = false;
    PressUpAnimation();
}

void PressableButton::PressDownAnimation() {
    for (const ButtonRect& rect : rects_) {
        // An earlier tween on the same part is ended first, or the two would pull its height
        // toward different ends.
        engine::Runtime::Current().Tweens().KillAll(rect.transform);
        // Unscaled time keeps the press moving while the game's own time is slowed or paused.
        MoveY(*rect.transform, rect.pressedY, settings_->pressDuration)
            .SetEase(settings_->pressEasing)
            .SetUpdate(engine::TimeStream::Unscaled);
    }
    for (const ButtonGraphic& graphic : graphics_) {
        engine::Runtime::Current().Tweens().KillAll(graphic.graphic);
        Fade(*graphic.graphic, graphic.pressedColor, settings_->pressDuration)
            .SetEase(settings_->pressEasing)
            .SetUpdate(engine::TimeStream::Unscaled);
    }
}

// The tweens start from wherever the parts are now, so a quick tap turns back midway instead of
// first jumping to the pressed state.
void PressableButton::PressUpAnimation() {
    for (const ButtonRect& rect : rects_) {
        engine::Runtime::Current().Tweens().KillAll(rect.transform);
        MoveY(*rect.transform, rect.startY, settings_->pressDuration)
            .SetEase(settings_->pressEasing)
            .SetUpdate(engine::TimeStream::Unscaled);
    }
    for (const ButtonGraphic& graphic : graphics_) {
        engine::Runtime::Current().Tweens().KillAll(graphic.graphic);
        Fade(*graphic.graphic, graphic.startColor, settings_->pressDuration)
            .SetEase(settings_->pressEasing)
            .SetUpdate(engine::TimeStream::Unscaled);
    }
}

void PressableButton::ClickAnimation() {
    const float scale = GetClickScale();
    engine::TweenManager& tweens = engine::Runtime::Current().Tweens();
    tweens.KillAll(&GetTransform());
    // The curve gives the progress toward the pulse scale, so a curve that comes back to 0
    // ends the pulse at the normal size.
    tweens.Scale(GetTransform(), {scale, scale, scale}, settings_->scaleDuration)
        .From(engine::Vector3{1.0f, 1.0f, 1.0f})
        .SetEase(settings_->scaleCurve)
        .SetUpdate(engine::TimeStream::Unscaled);
}

void PressableButton::KillTweens() {
    engine::TweenManager& tweens = engine::Runtime::Current().Tweens();
    for (const ButtonRect& rect : rects_) {
        tweens.KillAll(rect.transform);
    }
    for (const ButtonGraphic& graphic : graphics_) {
        tweens.KillAll(graphic.graphic);
    }
}

}  // namespace UI::Buttons
