// The banner that announces the coming wave before its enemies come. Opened by the wave loop;
// a Passive view, so the back key leaves it alone.
#pragma once

#include "UI/Views/ViewScript.h"

class WaveStartView : public ViewScript {
public:
    ViewType Type() const override { return ViewType::WaveStart; }
    ViewGroup Group() const override { return ViewGroup::Passive; }

protected:
    bool Pause() const override { return false; }
};
