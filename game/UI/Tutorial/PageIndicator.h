// One dot of the tutorial's page row: its `selected` mark fades in while its page is shown and
// out when another page is. The IndicatorGroup makes one per page from its template and tells
// them which page is shown; every fade runs on unscaled time, so it plays while paused.
#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Graphic;
}

namespace UI::Tutorial {

class PageIndicator : public engine::Component {
public:
    PageIndicator(engine::Graphic& selected, float fadeDuration)
        : selected_(&selected), fadeDuration_(fadeDuration) {}

    void Initialize();
    // Fades the mark in; nothing when it is already shown.
    void Show();
    // Fades the mark out and then hides it; nothing when it is already hidden.
    void Hide();
    void ForceShow();
    void ForceHide();

    bool IsVisible() const { return visible_; }
    engine::Graphic& Selected() const { return *selected_; }

    // Its fade writes into the mark, so it stops with the dot.
    void OnDestroy() override;

private:
    void Fade(float from, float to, float duration, bool hideAtEnd);

    engine::Graphic* selected_;
    float fadeDuration_;
    bool visible_ = false;
    engine::Tween animation_;
};

}  // namespace UI::Tutorial
