/*
 * Ties the panel's two buttons to closing it: a click on either one calls Close. SetButtons stores
 * both together, so a null buyPlotButton_ means neither was given, and the view then loads and
 * opens without them.
 */
#include "game/UI/Views/BuyPlotView.h"

#include "game/UI/Buttons/BuyPlotButton.h"
#include "game/UI/Buttons/PressableButton.h"

void BuyPlotView::SetButtons(UI::Buttons::BuyPlotButton& buyPlotButton,
                             UI::Buttons::PressableButton& closeButton) {
    buyPlotButton_ = &buyPlotButton;
    closeButton_ = &closeButton;
}

void BuyPlotView::LoadView() {
    if (buyPlotButton_ == nullptr) {
        return;
    }
    buyPlotButton_->Initialize();
    closeButton_->Initialize();
}

void BuyPlotView::RegisterEvents() {
    if (buyPlotButton_ == nullptr) {
        return;
    }
    closeClicked_ = closeButton_->OnClick.Subscribe([this] { Close(); });
    plotBought_ = buyPlotButton_->OnClick.Subscribe([this] { Close(); });
}

void BuyPlotView::UnregisterEvents() {
    // Needs no check for missing buttons, since it touches only the connections.
    closeClicked_.Disconnect();
    plotBought_.Disconnect();
}

void BuyPlotView::OnBeingOpen() {
    if (buyPlotButton_ == nullptr) {
        return;
    }
    buyPlotButton_->PrepareForView();
    closeButton_->PrepareButton();
    // Undoes OnBeingClosed, which left the close button disabled when the view was last closed.
    closeButton_->SetInteractable(true);
}

void BuyPlotView::OnBeingClosed() {
    if (buyPlotButton_ == nullptr) {
        return;
    }
    buyPlotButton_->Button().SetInteractable(false);
    closeButton_->SetInteractable(false);
}
