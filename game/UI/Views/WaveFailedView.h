// The panel shown when an enemy crossed the lose point: from which wave to which wave the player
// falls back. Opened by the wave loop; holds the game paused until it closes.
#pragma once

#include "UI/Views/ViewScript.h"

class WaveFailedView : public ViewScript {
public:
    ViewType Type() const override { return ViewType::WaveFailed; }
    ViewGroup Group() const override { return ViewGroup::Focused; }

protected:
    bool Pause() const override { return true; }
};
