// What the buy-tower and buy-plot buttons share: the pressable part, the price label, the popup
// that says why a press could not buy, the enabled and disabled looks, and the two sounds of a
// press. Each button keeps only its own check of whether it can buy and what buying does.
#pragma once

#include "game/UI/Buttons/PurchaseLooks.h"
#include "game/UI/Popup.h"

class ShadowText;
struct SoundData;

namespace UI::Buttons {

class PressableButton;

class PurchaseFace {
public:
    // Everything given must outlive the face.
    PurchaseFace(PressableButton& button, ShadowText& priceText, Popup& popup, PurchaseLooks looks,
                 const SoundData* buySound, const SoundData* disabledSound)
        : button_(button),
          priceText_(priceText),
          popup_(popup),
          looks_(looks),
          buySound_(buySound),
          disabledSound_(disabledSound) {}

    // Loads the pressable part and hides the popup.
    void Load() const;
    void ShowPrice(double price) const;
    // Whether a press may buy, with the look that says so.
    void SetCanBuy(bool canBuy);
    bool CanBuy() const { return canBuy_; }
    // A press that bought sounds so; one that could not shows why, with its own sound.
    void Bought() const;
    void Refused(Popup::Type reason) const;

    PressableButton& Button() const { return button_; }
    Popup& GetPopup() const { return popup_; }

private:
    PressableButton& button_;
    ShadowText& priceText_;
    Popup& popup_;
    PurchaseLooks looks_;
    const SoundData* buySound_;
    const SoundData* disabledSound_;
    // True before the first check, as the buttons start enabled; each click checks again.
    bool canBuy_ = true;
};

}  // namespace UI::Buttons
