// The panel that offers a locked board plot for coins. Opened when the player selects a locked
// plot; closed by its close button, a purchase, the back key or another Focused view.
#pragma once

#include "UI/Views/ViewScript.h"

class BuyPlotView : public ViewScript {
public:
    ViewType Type() const override { return ViewType::BuyPlot; }
    ViewGroup Group() const override { return ViewGroup::Focused; }

protected:
    bool Pause() const override { return false; }
};
