/*
 * Reads the slot's canvas height once per Show, right after the base class starts the grow-in, and
 * leaves the x position as it was.
 */
#include "game/Systems/Onboarding/SlotOffsetText.h"

#include "engine/ui/RectTransform.h"
#include "game/Systems/InputManager.h"

void SlotOffsetText::Show() {
    TutorialText::Show();
    LoadOffset();
}

void SlotOffsetText::LoadOffset() {
    const float slotY = InputManager::GetPositionInCanvas(slot_, canvas_).y;
    rect_.SetAnchoredPosition({rect_.AnchoredPosition().x, slotY + offset_});
}
