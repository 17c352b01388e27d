// The developer arrows beside "Wave n": right moves the wave loop to the next wave, left to the
// one before (never below the first), as its wave buttons do.
#pragma once

#include "game/Systems/Testing/TestSwiper.h"

class ShadowText;

class WaveSwiper : public TestSwiper {
public:
    WaveSwiper(SwipeDirection direction, ShadowText* waveText)
        : TestSwiper(direction), waveText_(waveText) {}

    void Initialize() override;
    void Swipe() override;

private:
    void ShowWave();

    ShadowText* waveText_;
};
