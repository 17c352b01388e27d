// The HUD's buy-tower button: shows the tower price, turns grey when a tower cannot be bought
// (onboarding lock, too few coins, no room for another drop) and, pressed anyway, says why with
// the HUD popup. A press that can buy calls TowerManager::BuyTower. Initialized by UIManager;
// re-checked on every money, price, pending-drop and free-slot change.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/UI/Buttons/PurchaseFace.h"
#include "game/UI/Popup.h"

class ShadowText;
class SlotManager;
class TowerManager;
struct SoundData;

namespace Coins {
class MoneyManager;
}

namespace UI::Buttons {

class PressableButton;

class BuyTowerButton : public engine::Component {
public:
    BuyTowerButton(PressableButton& button, ShadowText& text, Popup& popup, PurchaseLooks looks,
                   const SoundData* buySound, const SoundData* disabledSound);
    ~BuyTowerButton() override;

    // Takes the three managers, loads the pressable part, hides the popup and subscribes. It
    // shows nothing by itself: the first frame's price, money and count events bring it up to
    // date.
    virtual void Initialize();

    // The onboarding forbids (or allows again) buying; re-checks at once.
    void SetOnboardingLock(bool set);
    // A button that is not interactable ignores presses completely.
    void SetInteractable(bool set);

    void MoneyUpdatedHandler(double money);
    void DropCountHandler(int count);
    void TowerPriceHandler(double price);
    void CheckAll();

    bool CanClick() const { return face_.CanBuy(); }
    bool OnboardingLock() const { return onboardingLock_; }
    // Why the button is disabled; meaningful while CanClick is false.
    Popup::Type Reason() const { return reason_; }
    PressableButton& Button() const { return face_.Button(); }

protected:
    TowerManager* Towers() const { return towerManager_; }

private:
    void UpdateTowerPrice();
    void ClickHandler();
    void Enable();
    void Disable(Popup::Type reason);

    PurchaseFace face_;
    TowerManager* towerManager_ = nullptr;
    Coins::MoneyManager* moneyManager_ = nullptr;
    SlotManager* slotManager_ = nullptr;
    bool onboardingLock_ = false;
    Popup::Type reason_ = Popup::Type::BoardIsFull;
    engine::ScopedConnection moneyUpdated_;
    engine::ScopedConnection priceChanged_;
    engine::ScopedConnection dropCountChanged_;
    engine::ScopedConnection freeSlotCountChanged_;
    engine::ScopedConnection clicked_;
};

}  // namespace UI::Buttons
