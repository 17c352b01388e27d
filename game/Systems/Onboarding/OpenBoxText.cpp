/*
 * Reads the box's height once per Show, before the base class shows the text, so later box
 * movement is not followed.
 */
#include "game/Systems/Onboarding/OpenBoxText.h"

#include "engine/ui/RectTransform.h"
#include "game/Systems/InputManager.h"

void OpenBoxText::Show(engine::Transform& drop) {
    drop_ = &drop;
    LoadOffset();
    TutorialText::Show();
}

void OpenBoxText::LoadOffset() {
    const float boxY = InputManager::GetPositionInCanvas(*drop_, canvas_).y;
    rect_.SetAnchoredPosition({rect_.AnchoredPosition().x, boxY + offset_});
}
