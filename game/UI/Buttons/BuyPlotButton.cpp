#include "game/UI/Buttons/BuyPlotButton.h"

#include "game/Audio/AudioManager.h"
#include "game/Coins/MoneyManager.h"
#include "game/Slot/SlotManager.h"
#include "game/Tools/Utils.h"
#include "game/UI/Buttons/PressableButton.h"
#include "game/UI/Popup.h"
#include "game/UI/ShadowText.h"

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
    : button_(button),
      priceText_(priceText),
      popup_(popup),
      looks_(looks),
      buySound_(buySound),
      disabledSound_(disabledSound) {}

BuyPlotButton::~BuyPlotButton() = default;

void BuyPlotButton::Initialize() {
    button_.LoadGraphics();
    button_.LoadRects();
    popup_.Initialize();
    moneyUpdated_ = Coins::MoneyManager::OnMoneyUpdated.Subscribe(this, &BuyPlotButton::CheckMoney);
    priceChanged_ = SlotManager::OnSlotPriceChanged.Subscribe(this, &BuyPlotButton::CheckPrice);
    clicked_ = button_.OnClick.Subscribe([this] { ClickHandler(); });
}

void BuyPlotButton::PrepareForView() {
    UpdateButton();
    popup_.ResetForView();
    button_.PrepareButton();
    button_.SetInteractable(true);
}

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

void BuyPlotButton::Validate() {
    const SlotManager* slots = SlotManager::Instance();
    if (slots != nullptr && Money() >= slots->SlotPrice()) {
        Enable();
    }
}

void BuyPlotButton::UpdateButton() {
    if (const SlotManager* slots = SlotManager::Instance()) {
        priceText_.Set(Utils::FormatMoney(slots->SlotPrice()));
    }
}

void BuyPlotButton::ClickHandler() {
    SlotManager* slots = SlotManager::Instance();
    // canClick_ starts true, before any money or price event: the balance is checked here too,
    // so a press in that moment cannot buy a plot that the money does not reach.
    if (!canClick_ || slots == nullptr || Money() < slots->SlotPrice()) {
        popup_.Show(Popup::Type::NotEnoughCoins);
        AudioManager::Play(disabledSound_);
        return;
    }
    slots->BuySlot();
    AudioManager::Play(buySound_);
    OnClick.Raise();
}

void BuyPlotButton::Enable() {
    canClick_ = true;
    looks_.Show(true);
}

void BuyPlotButton::Disable() {
    canClick_ = false;
    looks_.Show(false);
}

}  // namespace UI::Buttons
