/*
 * Passes a purchase button's prices, looks, refusals and sounds on to its parts. The face changes
 * only its own canBuy_ flag, which is why the other methods can be const.
 */
#include "game/UI/Buttons/PurchaseFace.h"

#include "game/Audio/AudioManager.h"
#include "game/Tools/Utils.h"
#include "game/UI/Buttons/PressableButton.h"
#include "game/UI/ShadowText.h"

namespace UI::Buttons {

void PurchaseFace::Load() const {
    button_.LoadGraphics();
    button_.LoadRects();
    popup_.Initialize();
}

void PurchaseFace::ShowPrice(double price) const {
    priceText_.Set(Utils::FormatMoney(price));
}

// Flag and sprites are set together, so CanBuy() agrees with the look last asked for.
void PurchaseFace::SetCanBuy(bool canBuy) {
    canBuy_ = canBuy;
    looks_.Show(canBuy);
}

void PurchaseFace::Bought() const {
    AudioManager::Play(buySound_);
}

void PurchaseFace::Refused(Popup::Type reason) const {
    popup_.Show(reason);
    AudioManager::Play(disabledSound_);
}

}  // namespace UI::Buttons
