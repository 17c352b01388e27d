// The developer arrows beside "Tier n": right raises the tier that bought towers come in, left
// lowers it, as the roster's upgrade and downgrade buttons do.
#pragma once

#include "game/Systems/Testing/TestSwiper.h"

class ShadowText;

class TowerSwiper : public TestSwiper {
public:
    TowerSwiper(SwipeDirection direction, ShadowText* tierText)
        : TestSwiper(direction), tierText_(tierText) {}

    void Initialize() override;
    void Swipe() override;

private:
    void ShowTier();

    ShadowText* tierText_;
};
