// The panel that offers a locked board plot for coins. Opened when the player selects a locked
// plot; closed by its close button, a purchase, the back key or another Focused view. Its two
// buttons are given by BuyPlotViewBuilder before the view manager loads the view.
#pragma once

#include "engine/core/Event.h"
#include "game/UI/Views/ViewScript.h"

namespace UI::Buttons {
class BuyPlotButton;
class PressableButton;
}  // namespace UI::Buttons

class BuyPlotView : public ViewScript {
public:
    ViewType Type() const override { return ViewType::BuyPlot; }
    ViewGroup Group() const override { return ViewGroup::Focused; }

    void SetButtons(UI::Buttons::BuyPlotButton& buyPlotButton,
                    UI::Buttons::PressableButton& closeButton);
    UI::Buttons::BuyPlotButton* BuyPlotButton() const { return buyPlotButton_; }
    UI::Buttons::PressableButton* CloseButton() const { return closeButton_; }

protected:
    bool Pause() const override { return false; }
    void LoadView() override;
    void RegisterEvents() override;
    void UnregisterEvents() override;
    void OnBeingOpen() override;
    // Both buttons stop reacting, so a second click during the close animation does nothing.
    void OnBeingClosed() override;

private:
    UI::Buttons::BuyPlotButton* buyPlotButton_ = nullptr;
    UI::Buttons::PressableButton* closeButton_ = nullptr;
    engine::ScopedConnection closeClicked_;
    engine::ScopedConnection plotBought_;
};
