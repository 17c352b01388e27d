/*
 * Runs the popup through show, wait and hide. Show sets the message, activates the object, plays
 * the show clip and starts the countdown; Tick runs the countdown down and plays the hide clip,
 * whose end deactivates the object.
 */
#include "game/UI/Popup.h"

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Localization.h"
#include "game/UI/ShadowText.h"

const int32_t Popup::ShowAnimation = engine::Animator::StringToHash("Show");
const int32_t Popup::HideAnimation = engine::Animator::StringToHash("Hide");

Popup::Popup(float duration, engine::Animator& animator, ShadowText& text)
    : duration_(duration), animator_(animator), text_(text) {
    languageChanged_ = engine::Runtime::Current().Texts().OnLanguageChanged.Subscribe([this] {
        // Empty until the first Show, when there is no message to translate yet.
        if (message_) {
            SetMessage(*message_);
        }
    });
    animator_.SetClipEndHandler([this](const engine::AnimationState& state) {
        // The handler also gets the end of other clips, such as the show clip, which must leave
        // the popup visible.
        if (state.hash == HideAnimation) {
            OnHideAnimationFinished();
        }
    });
}

void Popup::Initialize() {
    Object().SetActive(false);
}

void Popup::ResetForView() {
    isWaiting_ = false;
    Object().SetActive(false);
}

void Popup::Show(Type popupType) {
    SetMessage(popupType);
    Object().SetActive(true);
    // From the start, so a popup that is already showing starts over.
    animator_.Play(ShowAnimation, 0.0f);
    isWaiting_ = true;
    // The countdown starts together with the show clip, so the duration includes the rise.
    timer_ = duration_;
}

void Popup::SetMessage(Type popupType) {
    engine::Localization& texts = engine::Runtime::Current().Texts();
    message_ = popupType;
    switch (popupType) {
        case Type::NotEnoughCoins:
            text_.Set(texts.Text("NOT ENOUGH COINS"));
            break;
        case Type::BoardIsFull:
            text_.Set(texts.Text("BOARD IS FULL"));
            break;
    }
}

void Popup::Tick() {
    if (!isWaiting_) {
        return;
    }
    timer_ -= Object().GetRuntime().GetTime().UnscaledDeltaTime();
    if (timer_ <= 0.0f) {
        // Cleared first, so that the hide clip is started once and not again on each later tick.
        isWaiting_ = false;
        Hide();
    }
}

void Popup::Hide() {
    animator_.Play(HideAnimation, 0.0f);
}

void Popup::OnHideAnimationFinished() {
    Object().SetActive(false);
}
