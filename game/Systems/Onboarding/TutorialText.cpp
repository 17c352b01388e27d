/*
 * Runs a text's grow-in and fade-out as two separate tweens, one on the object's scale and one on
 * the canvas group's alpha. Show kills both before it starts over, so an old fade does not work
 * against the new appearance. Hide replaces only the fade; the grow-in may run on beneath it until
 * OnHidden ends it and switches the object off.
 */
#include "game/Systems/Onboarding/TutorialText.h"

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"

void TutorialText::Show() {
    KillTweens();
    Object().SetActive(true);
    GetTransform().SetLocalScale(engine::Vector3{0.0f, 0.0f, 1.0f});
    scaleTween_ = engine::Runtime::Current()
                      .Tweens()
                      .Scale(GetTransform(), engine::Vector3{1.0f, 1.0f, 1.0f}, showDuration)
                      .SetEase(showEase)
                      .SetDelay(delay)
                      .SetUpdate(engine::TimeStream::Unscaled);
    // An earlier Hide leaves alpha at 0, so it is reset here.
    canvasGroup_.alpha = 1.0f;
}

void TutorialText::Hide() {
    fadeTween_.Kill();
    engine::CanvasGroup* group = &canvasGroup_;
    fadeTween_ = engine::Runtime::Current()
                     .Tweens()
                     .To<float>([group] { return group->alpha; },
                                [group](float value) { group->alpha = value; }, 0.0f, hideDuration)
                     .SetTarget(group)
                     .SetUpdate(engine::TimeStream::Unscaled)
                     .OnComplete([this] { OnHidden(); });
}

bool TutorialText::IsShown() const {
    // A text that is fading out already counts as not shown, although its object is still active.
    return Object().ActiveSelf() && !fadeTween_.IsActive();
}

void TutorialText::OnHidden() {
    OnTextHidden.Raise();
    scaleTween_.Kill();
    Object().SetActive(false);
}

void TutorialText::KillTweens() {
    scaleTween_.Kill();
    fadeTween_.Kill();
}
