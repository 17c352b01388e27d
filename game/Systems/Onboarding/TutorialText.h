// A text box of the onboarding: it grows in when shown and fades out when hidden, then says so.
// The onboarding's builder makes one per tutorial text on the overlay; the OnboardingManager
// shows and hides them. Every tween runs on unscaled time, so a text animates also while the
// game is paused.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

class TutorialText : public engine::Component {
public:
    // Raised when a fade-out has ended, before the text's object is switched off.
    engine::Event<> OnTextHidden;

    float delay = 0.02f;
    float showDuration = 1.2f;
    float hideDuration = 0.35f;
    engine::Ease showEase = engine::Ease::OutExpo;

    explicit TutorialText(engine::CanvasGroup& canvasGroup) : canvasGroup_(canvasGroup) {}

    // Switches the object on and grows it from nothing after `delay`, fully opaque at once.
    virtual void Show();
    // Fades it out; at the end raises OnTextHidden and switches the object off.
    void Hide();

    bool IsShown() const;
    void OnDestroy() override { KillTweens(); }

protected:
    engine::CanvasGroup& CanvasGroup() const { return canvasGroup_; }

private:
    void KillTweens();
    void OnHidden();

    engine::CanvasGroup& canvasGroup_;
    engine::Tween scaleTween_;
    engine::Tween fadeTween_;
};
