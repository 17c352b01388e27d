/*
 * Ties the money and plot price events to a purchase face and turns a click into
 * SlotManager::BuySlot. Initialize makes the subscriptions; from then on each event switches the
 * face between able and unable to buy. PrepareForView refreshes the label and resets the popup and
 * the pressable part.
 */
#include "game/UI/Buttons/BuyPlotButton.h"

#include "game/Coins/MoneyManager.h"
#include "game/Slot/SlotManager.h"
#include "game/UI/Buttons/PressableButton.h"
#include "game/UI/Popup.h"

namespace UI::Buttons {

namespace {

// Without the managers nothing can be afforded.
double Money() {
    const Coins::MoneyManager* money = Coins::MoneyManager::Instance();
    return money != nullptr ? money->Value() : 0.0;
}

}  // namespace

BuyPlotButton::BuyPlotButton(PressableButton& button, ShadowText& priceText, Popup& popup,
                             PurchaseLooks looks, const SoundData* buySound,
                             const SoundData* disabledSound)
    : face_(button, priceText, popup, looks, buySound, disabledSound) {}

BuyPlotButton::~BuyPlotButton() = default;

void BuyPlotButton::Initialize() {
    face_.Load();
    moneyUpdated_ = Coins::MoneyManager::OnMoneyUpdated.Subscribe(this, &BuyPlotButton::CheckMoney);
    priceChanged_ = SlotManager::OnSlotPriceChanged.Subscribe(this, &BuyPlotButton::CheckPrice);
    clicked_ = face_.Button().OnClick.Subscribe([this] { ClickHandler(); });
}

void BuyPlotButton::PrepareForView() {
    UpdateButton();
    face_.GetPopup().ResetForView();
    face_.Button().PrepareButton();
    face_.Button().SetInteractable(true);
}

// The amount carried by the event decides on disabling; otherwise Validate reads the balance
// again. At a price of 100, 99 disables and 100 goes on to Validate, since equal money is enough.
void BuyPlotButton::CheckMoney(double money) {
    const SlotManager* slots = SlotManager::Instance();
    if (slots == nullptr || money < slots->SlotPrice()) {
        Disable();
    } else {
        Validate();
    }
}

void BuyPlotButton::CheckPrice(double price) {
    if (price > Money()) {
        Disable();
    } else {
        Validate();
    }
}

// Can only switch the face on. If the money falls short it leaves the state as it was, so
// switching off is left to CheckMoney and CheckPrice.
void BuyPlotButton::Validate() {
    const SlotManager* slots = SlotManager::Instance();
    if (slots != nullptr && Money() >= slots->SlotPrice()) {
        Enable();
    }
}

void BuyPlotButton::UpdateButton() {
    if (const SlotManager* slots = SlotManager::Instance()) {
        face_.ShowPrice(slots->SlotPrice());
    }
}

void BuyPlotButton::ClickHandler() {
    SlotManager* slots = SlotManager::Instance();
    // The face starts able to buy, before any money or price event: the balance is checked here
    // too, so a press in that moment cannot buy a plot that the money does not reach.
    if (!face_.CanBuy() || slots == nullptr || Money() < slots->SlotPrice()) {
        face_.Refused(Popup::Type::NotEnoughCoins);
        return;
    }
    // The slot is bought before OnClick is raised, so a listener that closes the view runs after
    // the slot manager has done its part.
    slots->BuySlot();
    face_.Bought();
    OnClick.Raise();
}

void BuyPlotButton::Enable() {
    face_.SetCanBuy(true);
}

void BuyPlotButton::Disable() {
    face_.SetCanBuy(false);
}

}  // namespace UI::Buttons
