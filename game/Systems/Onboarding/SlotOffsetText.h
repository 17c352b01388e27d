// A tutorial text that keeps its horizontal place and follows a board slot vertically: shown, it
// stands `offset` canvas units above (or, negative, below) the slot. Made by the onboarding's
// builder for the texts that explain a drag onto a slot.
#pragma once

#include "game/Systems/Onboarding/TutorialText.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

class SlotOffsetText : public TutorialText {
public:
    SlotOffsetText(engine::CanvasGroup& canvasGroup, engine::RectTransform& canvas,
                   engine::RectTransform& rect, engine::Transform& slot, float offset)
        : TutorialText(canvasGroup), canvas_(canvas), rect_(rect), slot_(slot), offset_(offset) {}

    void Show() override;

private:
    void LoadOffset();

    engine::RectTransform& canvas_;
    engine::RectTransform& rect_;
    engine::Transform& slot_;
    float offset_;
};
