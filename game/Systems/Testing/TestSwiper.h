// A developer arrow of a cheats build: a button that steps something up or down (the wave, the
// tier of bought towers) and shows where it stands. Hidden, and never subscribed, otherwise.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/Systems/Testing/ITestComponent.h"

namespace UI::Buttons {
class PressableButton;
}

class TestSwiper : public engine::Component, public ITestComponent {
public:
    enum class SwipeDirection : int { Left = 0, Right = 1 };

    explicit TestSwiper(SwipeDirection direction) : direction_(direction) {}

    // Shows the object exactly in a cheats build; there, takes the button on the same object,
    // initializes it and swipes on each of its clicks.
    void Initialize() override;
    virtual void Swipe() = 0;

    SwipeDirection Direction() const { return direction_; }

private:
    SwipeDirection direction_;
    bool eventRegistered_ = false;
    UI::Buttons::PressableButton* button_ = nullptr;
    // Released with the swiper, so a destroyed swiper leaves no handler on its button.
    engine::ScopedConnection click_;
};
