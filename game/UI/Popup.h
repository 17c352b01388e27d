// A short message over the interface that the board is full or that the coins do not suffice:
// it rises in, stays `duration` seconds of unscaled time (so also while the game is paused) and
// fades out. Shown by the purchase buttons and by drops that cannot open; shown again while
// showing, it starts over. Its message follows a change of language at once.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

class ShadowText;

class Popup : public engine::Component {
public:
    enum class Type : int32_t {
        BoardIsFull = 0,
        NotEnoughCoins = 1,
    };

    static const int32_t ShowAnimation;
    static const int32_t HideAnimation;

    Popup(float duration, engine::Animator& animator, ShadowText& text);

    // Hides the popup; called by the owner that shows it.
    void Initialize();
    // Stops the countdown and hides the popup at once, for a view that opens with it.
    void ResetForView();
    void Show(Type popupType);

    void Tick() override;

    float Duration() const { return duration_; }
    bool IsWaiting() const { return isWaiting_; }

private:
    void SetMessage(Type popupType);
    void Hide();
    void OnHideAnimationFinished();

    float duration_;
    engine::Animator& animator_;
    ShadowText& text_;
    // The message last set, which a language change sets again.
    std::optional<Type> message_;
    engine::ScopedConnection languageChanged_;
    float timer_ = 0.0f;
    bool isWaiting_ = false;
};
