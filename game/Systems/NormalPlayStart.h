// Starts normal play on the game scene's first frame, as the onboarding does when it is skipped:
// the HUD bin is switched on, the wave starter begins to open on wave ends and the wave loop
// starts its first wave. It stands in for the onboarding until that exists, which then makes
// this call itself. Built by the scene builder next to the wave loop.
#pragma once

#include "engine/scene/Component.h"

class NormalPlayStart : public engine::Component {
public:
    void Tick() override;

    bool Started() const { return started_; }

private:
    bool started_ = false;
};
