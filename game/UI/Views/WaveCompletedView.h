// The banner shown when a wave has been beaten. Opened by the wave loop; a Passive view, so it
// can show over an open panel and the back key leaves it alone.
#pragma once

#include "UI/Views/ViewScript.h"

class WaveCompletedView : public ViewScript {
public:
    ViewType Type() const override { return ViewType::WaveCompleted; }
    ViewGroup Group() const override { return ViewGroup::Passive; }

protected:
    bool Pause() const override { return false; }
};
