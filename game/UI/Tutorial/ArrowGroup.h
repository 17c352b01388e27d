// The two arrows beside the tutorial's pages: the left one steps the PageSwiper back, the right
// one on. An arrow at its end of the row is blocked: with `changeInteractability` it stops
// taking presses, otherwise it still takes them but answers with the block sound and no scale
// punch, so the player feels the end of the row.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

struct SoundData;

namespace UI::Buttons {
class PressableButton;
}

namespace UI::Tutorial {

class PageSwiper;

class ArrowGroup : public engine::Component {
public:
    struct Settings {
        bool changeInteractability = false;
        const SoundData* clickSound = nullptr;
        const SoundData* blockSound = nullptr;
    };

    ArrowGroup(PageSwiper& swiper, Buttons::PressableButton& leftArrow,
               Buttons::PressableButton& rightArrow, const Settings& settings)
        : swiper_(&swiper), leftArrow_(&leftArrow), rightArrow_(&rightArrow), settings_(settings) {}

    void Initialize();

    Buttons::PressableButton& LeftArrow() const { return *leftArrow_; }
    Buttons::PressableButton& RightArrow() const { return *rightArrow_; }

private:
    void UpdateInteractability(int index);
    void SetBlocked(Buttons::PressableButton& arrow, bool blocked) const;

    PageSwiper* swiper_;
    Buttons::PressableButton* leftArrow_;
    Buttons::PressableButton* rightArrow_;
    Settings settings_;
    float clickScale_ = 1.0f;
    engine::ScopedConnection leftClicked_;
    engine::ScopedConnection rightClicked_;
    engine::ScopedConnection indexChanged_;
};

}  // namespace UI::Tutorial
