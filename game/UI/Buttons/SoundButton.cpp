/*
 * Splits a mute click into a request and a later change of look. Toggle raises the event for the
 * opposite state and leaves muted_ alone; the flag flips only in UpdateToNormal and UpdateToMuted,
 * together with the sprites.
 */
#include "game/UI/Buttons/SoundButton.h"

#include "engine/ui/Image.h"
#include "game/UI/Buttons/PressableButton.h"

namespace UI::Buttons {

void SoundButton::Initialize() {
    clicked_ = button_.OnClick.Subscribe([this] { Toggle(); });
    button_.Initialize();
}

void SoundButton::Toggle() {
    if (muted_) {
        OnToggledToNormal.Raise();
    } else {
        OnToggledToMuted.Raise();
    }
}

// The button starts unmuted, so calling this first returns early and leaves the images as they
// were.
void SoundButton::UpdateToNormal() {
    if (!muted_) {
        return;
    }
    Show(looks_.normalFaceSprite, looks_.normalDepthSprite);
    muted_ = false;
}

void SoundButton::UpdateToMuted() {
    if (muted_) {
        return;
    }
    Show(looks_.mutedFaceSprite, looks_.mutedDepthSprite);
    muted_ = true;
}

void SoundButton::Show(const engine::Sprite& face, const engine::Sprite& depth) {
    if (looks_.faceGraphic != nullptr) {
        looks_.faceGraphic->sprite = face;
    }
    if (looks_.depthGraphic != nullptr) {
        looks_.depthGraphic->sprite = depth;
    }
}

}  // namespace UI::Buttons
