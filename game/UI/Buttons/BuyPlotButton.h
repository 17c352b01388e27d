// The plot view's purchase button: shows the plot price, turns grey while the money does not
// reach it and buys the selected locked plot through SlotManager::BuySlot. The plot view
// initializes it when it loads, prepares it each time it opens and closes itself on OnClick.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/UI/Buttons/PurchaseFace.h"

class Popup;
class ShadowText;
struct SoundData;

namespace UI::Buttons {

class PressableButton;

class BuyPlotButton : public engine::Component {
public:
    // Raised after a successful purchase.
    engine::Event<> OnClick;

    BuyPlotButton(PressableButton& button, ShadowText& priceText, Popup& popup, PurchaseLooks looks,
                  const SoundData* buySound, const SoundData* disabledSound);
    ~BuyPlotButton() override;

    PressableButton& Button() const { return face_.Button(); }

    // Loads the pressable part, hides the popup and subscribes to the money and the plot price.
    void Initialize();
    // Each time the plot view opens: the price label, the popup and the pressable part reset,
    // and the button made interactable.
    void PrepareForView();

    void CheckMoney(double money);
    void CheckPrice(double price);
    void Validate();

    bool CanClick() const { return face_.CanBuy(); }

private:
    void UpdateButton();
    void ClickHandler();
    void Enable();
    void Disable();

    PurchaseFace face_;
    engine::ScopedConnection moneyUpdated_;
    engine::ScopedConnection priceChanged_;
    engine::ScopedConnection clicked_;
};

}  // namespace UI::Buttons
