// A tutorial text that can stand at a box: shown with a box, it keeps its horizontal place and
// stands `offset` canvas units above the box; shown without one, at its designer place. Made by
// the onboarding's builder for the text that asks the player to open a box.
#pragma once

#include "game/Systems/Onboarding/TutorialText.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

class OpenBoxText : public TutorialText {
public:
    OpenBoxText(engine::CanvasGroup& canvasGroup, engine::RectTransform& canvas,
                engine::RectTransform& rect, float offset)
        : TutorialText(canvasGroup), canvas_(canvas), rect_(rect), offset_(offset) {}

    using TutorialText::Show;
    void Show(engine::Transform& drop);

private:
    void LoadOffset();

    engine::RectTransform& canvas_;
    engine::RectTransform& rect_;
    engine::Transform* drop_ = nullptr;
    float offset_;
};
