// One marker of the wave indicator's row: a wave number, or a skull for a boss wave still to be
// beaten, that moves, scales and fades between the row's places on unscaled time. WaveIndicator
// owns five of them and moves them on every wave change.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace UI::Indicator {

struct IndicatorSettings;

class IndicatorSlot : public engine::Component {
public:
    IndicatorSlot(engine::Text* text, engine::SceneObject* skull) : text_(text), skull_(skull) {}

    // Takes the settings and the slot's own rectangle and alpha group.
    void Initialize(const IndicatorSettings& settings);

    void SetData(int wave, bool isBoss);
    // Moves and scales to the place where `target` rests now; with `centerEase` the scale follows
    // the settings' centre curve.
    void MoveTo(const IndicatorSlot& target, bool centerEase);
    void MoveToWithoutAnimation(const IndicatorSlot& target);
    void FadeIn();
    // Hides the slot once it has faded out.
    void FadeOut();
    void Activate();
    void Deactivate();
    // Finishes at once every running move, scale and fade.
    void SkipAnimations();

    // Tweens that write the rectangle or the alpha group must not outlive them.
    void OnDestroy() override;

    engine::Text* Label() const { return text_; }
    engine::SceneObject* Skull() const { return skull_; }
    engine::RectTransform* Rect() const { return rectTransform_; }
    engine::CanvasGroup* Group() const { return canvasGroup_; }

private:
    engine::Text* text_;
    engine::SceneObject* skull_;
    const IndicatorSettings* settings_ = nullptr;
    engine::RectTransform* rectTransform_ = nullptr;
    engine::CanvasGroup* canvasGroup_ = nullptr;
};

}  // namespace UI::Indicator
