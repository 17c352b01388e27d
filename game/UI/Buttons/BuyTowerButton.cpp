/*
 * Works out whether a tower can be bought at this moment, and if not, why. The money, price, drop
 * and free slot events all end in CheckAll, which ignores the numbers they carry and asks the
 * managers, so it does not matter in which order events arrive. The outcome goes to the purchase
 * face, and the reason for a refusal stays in reason_ until a click needs it for the popup.
 */
#include "game/UI/Buttons/BuyTowerButton.h"

#include "engine/core/Runtime.h"
#include "game/Coins/MoneyManager.h"
#include "game/Slot/SlotManager.h"
#include "game/Tower/TowerManager.h"
#include "game/UI/Buttons/PressableButton.h"

namespace UI::Buttons {

BuyTowerButton::BuyTowerButton(PressableButton& button, ShadowText& text, Popup& popup,
                               PurchaseLooks looks, const SoundData* buySound,
                               const SoundData* disabledSound)
    : face_(button, text, popup, looks, buySound, disabledSound) {}

BuyTowerButton::~BuyTowerButton() = default;

void BuyTowerButton::Initialize() {
    towerManager_ = TowerManager::Instance();
    moneyManager_ = Coins::MoneyManager::Instance();
    slotManager_ = SlotManager::Instance();
    // Setup goes on after this message: the events are still subscribed, and CheckAll tests the
    // pointers again before it reads a price or a count.
    if (towerManager_ == nullptr || moneyManager_ == nullptr || slotManager_ == nullptr) {
        engine::Runtime::Current().GetLog().Error(
            "BuyTowerButton: the tower, money and slot managers must be initialized first; the "
            "button stays disabled");
    }
    face_.Load();
    moneyUpdated_ =
        Coins::MoneyManager::OnMoneyUpdated.Subscribe(this, &BuyTowerButton::MoneyUpdatedHandler);
    priceChanged_ =
        TowerManager::OnTowerPriceChanged.Subscribe(this, &BuyTowerButton::TowerPriceHandler);
    dropCountChanged_ =
        TowerManager::OnTowerDropCountChanged.Subscribe(this, &BuyTowerButton::DropCountHandler);
    freeSlotCountChanged_ =
        SlotManager::OnFreeTowerSlotCountChanged.Subscribe(this, &BuyTowerButton::DropCountHandler);
    clicked_ = face_.Button().OnClick.Subscribe([this] { ClickHandler(); });
}

// Lifting the lock does not enable the button by itself; money and room still have to pass the
// check.
void BuyTowerButton::SetOnboardingLock(bool set) {
    onboardingLock_ = set;
    CheckAll();
}

void BuyTowerButton::SetInteractable(bool set) {
    face_.Button().SetInteractable(set);
}

void BuyTowerButton::MoneyUpdatedHandler(double) {
    CheckAll();
}

void BuyTowerButton::DropCountHandler(int) {
    CheckAll();
}

void BuyTowerButton::TowerPriceHandler(double) {
    UpdateTowerPrice();
    CheckAll();
}

// The first test that fails gives the reason, so the order of the tests is their priority. With
// too few coins and a full board, the popup speaks of coins.
void BuyTowerButton::CheckAll() {
    if (onboardingLock_) {
        Disable(Popup::Type::BoardIsFull);
        return;
    }
    if (towerManager_ == nullptr || moneyManager_ == nullptr || slotManager_ == nullptr) {
        Disable(Popup::Type::BoardIsFull);
        return;
    }
    // Lack of money is said before lack of room.
    if (moneyManager_->Value() < towerManager_->TowerPrice()) {
        Disable(Popup::Type::NotEnoughCoins);
        return;
    }
    // Every bought drop still unopened will take a free tower slot when it opens.
    if (towerManager_->DropCount() >= slotManager_->FreeTowerSlotCount()) {
        Disable(Popup::Type::BoardIsFull);
        return;
    }
    Enable();
}

void BuyTowerButton::UpdateTowerPrice() {
    if (towerManager_ != nullptr) {
        face_.ShowPrice(towerManager_->TowerPrice());
    }
}

void BuyTowerButton::ClickHandler() {
    // The state is normally current (every change re-checks it), but a press in the first frame
    // comes before the first price and money events: decide on the numbers as they are now.
    CheckAll();
    if (face_.CanBuy()) {
        // The check just above enables the face only after its null tests, so the manager can be
        // used here without another one.
        towerManager_->BuyTower();
        face_.Bought();
        return;
    }
    face_.Refused(reason_);
}

void BuyTowerButton::Enable() {
    face_.SetCanBuy(true);
}

void BuyTowerButton::Disable(Popup::Type reason) {
    reason_ = reason;
    face_.SetCanBuy(false);
}

}  // namespace UI::Buttons
