/*
 * Plays the game through touches alone: each frame either sends one queued touch to the input
 * driver or, once the queue is empty and the pause is over, picks the next gesture. Decide reads
 * the board through the managers' singletons and asks its helpers in order of priority; the first
 * that finds something to do queues a tap or a drag and ends the search. A new decision waits for
 * an empty queue, so two gestures never mix. The points are fixed when a gesture is queued, which
 * is why towers on the move are left out.
 */
#include "app/bot/PlayBot.h"

#include <array>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/Coins/MoneyManager.h"
#include "game/Drops/DropController.h"
#include "game/Drops/DropManager.h"
#include "game/Powerups/PowerupController.h"
#include "game/Powerups/PowerupDragger.h"
#include "game/Powerups/PowerupManager.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Systems/Onboarding/OnboardingManager.h"
#include "game/Systems/Onboarding/OnboardingPointer.h"
#include "game/Systems/Reward/RewardController.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerDragger.h"
#include "game/Tower/TowerManager.h"
#include "game/UI/Buttons/BuyPlotButton.h"
#include "game/UI/Buttons/BuyTowerButton.h"
#include "game/UI/Buttons/PressableButton.h"
#include "game/UI/Buttons/SettingsButton.h"
#include "game/UI/Starter/WaveStarter.h"
#include "game/UI/Trash.h"
#include "game/UI/UIManager.h"
#include "game/UI/Views/BuyPlotView.h"
#include "game/UI/Views/ViewManager.h"

namespace {

// Frames of a drag's travel and of the pause over its target, so the held tower follows the
// finger and the target slot is chosen before the release.
constexpr int kDragTravelFrames = 12;
constexpr int kDragHoldFrames = 6;

}  // namespace

PlayBot::PlayBot(engine::Runtime& runtime) : runtime_(runtime), driver_(runtime.Input()) {}

// Plays at most one touch per call. The pause does not run down while a gesture plays, so it is
// counted from the gesture's last touch, and a gesture chosen by Decide starts on the next call.
void PlayBot::Step() {
    if (!gesture_.empty()) {
        // Copied rather than referenced, because pop_front destroys the element.
        const Touch touch = gesture_.front();
        gesture_.pop_front();
        switch (touch.kind) {
            case Touch::Kind::Down:
                driver_.PointerDownWorld(touch.world);
                break;
            case Touch::Kind::Move:
                driver_.PointerMoveWorld(touch.world);
                break;
            case Touch::Kind::Up:
                driver_.PointerUpWorld(touch.world);
                break;
            // Sends nothing, so the finger stays down where it is for this frame.
            case Touch::Kind::Wait:
                break;
        }
        return;
    }
    // Unscaled time keeps the bot's pace the same whatever the game's time scale is.
    untilNextThought_ -= runtime_.GetTime().UnscaledDeltaTime();
    if (untilNextThought_ > 0.0f) {
        return;
    }
    // Set anew instead of added to, so one long frame leads to one decision and not to a burst of
    // them. It is reset even when Decide finds nothing, and the board is looked at again after the
    // full pause.
    untilNextThought_ = kThinkSeconds;
    Decide();
}

bool PlayBot::Decide() {
    // Before the game scene is up there is nothing to play.
    if (TowerManager::Instance() == nullptr || SlotManager::Instance() == nullptr) {
        // The helpers below use these two managers without a check of their own, so this test has
        // to stay first.
        return false;
    }
    ViewManager* views = ViewManager::Instance();
    if (views != nullptr) {
        if (ViewScript* plotView = views->GetView(ViewType::BuyPlot);
            plotView && plotView->IsOpen()) {
            // While the plot view is open it gets the whole decision, even when it offers nothing
            // to tap, since a tap meant for the board has no place under an open view.
            return AnswerThePlotView();
        }
        // A view that holds the game (the failed wave, the settings) is left to close itself.
        for (ViewType type : {ViewType::WaveFailed, ViewType::Settings, ViewType::Tutorial}) {
            if (ViewScript* view = views->GetView(type); view && view->IsOpen()) {
                return false;
            }
        }
    }
    // The return value says whether the onboarding is active, `acted` whether a gesture was
    // queued. The two differ when the hand shows nothing: the search still ends here, so the bot
    // does not play ahead of the script.
    if (bool acted = false; FollowTheHand(acted)) {
        return acted;
    }
    // The short circuit stops at the first helper that queues a gesture. Moves that use what is
    // already owned come before the purchases below.
    if (CollectTheReward() || OpenABox() || MergeTwoTowers() || BringATowerOntoTheField() ||
        UpgradeTheField() || PowerTheStrongestTower()) {
        return true;
    }
    // Room first when the playfield is full and the plot is worth it: the bot saves up for the
    // plot and buys towers only with what is left over above its price.
    if (FreeGroundSlot() == nullptr && LockedPlot() != nullptr && PlotIsWorthSavingFor()) {
        const double money = Coins::MoneyManager::Instance()->Value();
        const double reserve = SlotManager::Instance()->SlotPrice();
        // With a plot at 300, a tower at 100 and 250 in hand, the plot is too dear and 250 - 100
        // is below the reserve, so the money is kept. Binning is not tried here, as BinAWeakTower
        // refuses while a plot is worth saving for.
        return BuyAPlot() ||
               (money - TowerManager::Instance()->TowerPrice() >= reserve && BuyATower());
    }
    return BuyATower() || BuyAPlot() || BinAWeakTower();
}

// The limit moves with the tower price and is inclusive: with towers at 50, a plot at 200 is worth
// saving for and one at 201 is not.
bool PlayBot::PlotIsWorthSavingFor() {
    const double towerPrice = TowerManager::Instance()->TowerPrice();
    return SlotManager::Instance()->SlotPrice() <= kPlotWorthInTowerPrices * towerPrice;
}

bool PlayBot::BinAWeakTower() {
    // Only a full board that cannot grow soon is worth a tower: with no plot left, or one too
    // dear to save for, the weakest goes when a bought one would come stronger and there is
    // money to buy it at once.
    const SlotManager& slots = *SlotManager::Instance();
    const TowerManager& towers = *TowerManager::Instance();
    const UIManager* ui = UIManager::Instance();
    const Trash* trash = ui != nullptr ? ui->GetTrash() : nullptr;
    const Coins::MoneyManager* money = Coins::MoneyManager::Instance();
    const bool boardCanGrow = LockedPlot() != nullptr && PlotIsWorthSavingFor();
    // The money test comes before the throw because the binned tower is lost: without the price of
    // the next one in hand, the board would just be a tower short.
    if (slots.FreeTowerSlot() != nullptr || boardCanGrow || trash == nullptr ||
        !trash->Interactable() || money == nullptr || money->Value() < towers.TowerPrice()) {
        return false;
    }
    TowerController* weakest = nullptr;
    for (TowerController* tower : towers.ActiveTowers()) {
        if (IsSettled(*tower) && (weakest == nullptr || tower->Tier() < weakest->Tier())) {
            weakest = tower;
        }
    }
    // With CurrentTier() at 5, a weakest tower of tier 4 goes and one of tier 5 stays.
    if (weakest == nullptr || weakest->Tier() >= towers.CurrentTier()) {
        return false;
    }
    Drag(WorldOf(weakest->GetTransform()), trash->GetSnapPoint());
    return true;
}

bool PlayBot::FollowTheHand(bool& acted) {
    const OnboardingManager* onboarding = OnboardingManager::Instance();
    if (onboarding == nullptr || !OnboardingManager::IsActive()) {
        return false;
    }
    const OnboardingPointer* hand = onboarding->GetParts().pointer;
    // A missing pointer is treated as a hand that shows nothing.
    switch (hand != nullptr ? hand->CurrentGesture() : OnboardingPointer::Gesture::None) {
        case OnboardingPointer::Gesture::Button:
            // The button may refuse the tap for now; `acted` then stays false and the next
            // decision tries again.
            acted = BuyATower();
            break;
        case OnboardingPointer::Gesture::Drop:
            for (Drops::DropController* drop : Drops::DropManager::Instance()->ActiveDrops()) {
                // The hand names its drop by transform, so the match is by address, not by
                // position or type.
                if (&drop->GetTransform() == hand->TargetDrop() && drop->IsInteractable()) {
                    const engine::Collider2D* collider = drop->GetParts().touchCollider;
                    Tap(WorldOf(collider != nullptr ? collider->GetTransform()
                                                    : drop->GetTransform()));
                    acted = true;
                }
            }
            break;
        case OnboardingPointer::Gesture::Drag: {
            const SlotController* from =
                SlotManager::Instance()->GetController(hand->TargetSlot()->Owner());
            const SlotController* to =
                SlotManager::Instance()->GetController(hand->SecondSlot()->Owner());
            if (from != nullptr && to != nullptr) {
                Drag(from->Position(), to->Position());
                acted = true;
            }
            break;
        }
        case OnboardingPointer::Gesture::Starter: {
            UI::Starter::WaveStarter* starter = onboarding->GetParts().waveStarter;
            if (starter != nullptr &&
                starter->CurrentPhase() == UI::Starter::WaveStarter::Phase::Counting) {
                // Aims at the first child of the starter's object and not at the starter itself,
                // so the order of its children matters here.
                Tap(WorldOf(starter->Object().Children().front()->GetTransform()));
                acted = true;
            }
            break;
        }
        case OnboardingPointer::Gesture::None:
            break;
    }
    return true;
}

// Taps the first box in the list that can be opened and has room for what it holds. A box that
// fails a test is passed over rather than ending the search, so a tower box without room does not
// hold back a powerup box behind it.
bool PlayBot::OpenABox() {
    Drops::DropManager* drops = Drops::DropManager::Instance();
    if (drops == nullptr) {
        return false;
    }
    const SlotManager& slots = *SlotManager::Instance();
    for (Drops::DropController* drop : drops->ActiveDrops()) {
        const bool roomForIt = drop->Type() == Drops::DropType::Tower
                                   ? slots.FreeTowerSlot() != nullptr
                                   : slots.FreePowerupSlot() != nullptr;
        if (!drop->IsClickable() || !drop->IsInteractable() || !roomForIt) {
            continue;
        }
        const engine::Collider2D* collider = drop->GetParts().touchCollider;
        const engine::Vector2 point =
            WorldOf(collider != nullptr ? collider->GetTransform() : drop->GetTransform());
        // A box under the HUD's gear is left for later: the tap would open the settings, which
        // hold the game until a player closes them.
        if (OverTheSettingsButton(point)) {
            continue;
        }
        Tap(point);
        return true;
    }
    return false;
}

// Tests the point against the button's world rectangle, edges included. Corner 0 is taken as the
// lowest x and y and corner 2 as the highest, which holds for a rectangle that is not rotated.
// Without a button or a RectTransform nothing is covered.
bool PlayBot::OverTheSettingsButton(engine::Vector2 world) {
    UIManager* ui = UIManager::Instance();
    UI::Buttons::SettingsButton* gear = ui != nullptr ? ui->GetSettingsButton() : nullptr;
    const auto* rect =
        gear != nullptr ? gear->Object().GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr) {
        return false;
    }
    const std::array<engine::Vector3, 4> corners = rect->WorldCorners();
    return world.x >= corners[0].x && world.x <= corners[2].x && world.y >= corners[0].y &&
           world.y <= corners[2].y;
}

bool PlayBot::MergeTwoTowers() {
    const auto& towers = TowerManager::Instance()->ActiveTowers();
    // The dragged tower is preferably one waiting in the panel: the merge then frees a panel
    // place as well.
    for (int pass = 0; pass < 2; ++pass) {
        for (TowerController* dragged : towers) {
            const bool parked = dragged->State() == TowerState::UISlot;
            // Pass 0 skips the towers that are not parked, pass 1 the parked ones. The partner may
            // stand in either place in both passes.
            if (!IsSettled(*dragged) || parked != (pass == 0)) {
                continue;
            }
            for (TowerController* partner : towers) {
                if (partner != dragged && IsSettled(*partner) &&
                    TowerManager::CanMerge(*dragged, *partner)) {
                    Drag(WorldOf(dragged->GetTransform()), partner->Slot()->Position());
                    return true;
                }
            }
        }
    }
    return false;
}

// Takes the first settled tower of the panel in list order, not the strongest; UpgradeTheField
// sorts out the tiers once the playfield is full.
bool PlayBot::BringATowerOntoTheField() {
    for (TowerController* tower : TowerManager::Instance()->ActiveTowers()) {
        if (tower->State() != TowerState::UISlot || !IsSettled(*tower)) {
            continue;
        }
        if (const SlotController* slot = FreeGroundSlot()) {
            Drag(WorldOf(tower->GetTransform()), slot->Position());
            return true;
        }
    }
    return false;
}

// Steps in only when no playfield slot is free, as a free one needs no swap.
bool PlayBot::UpgradeTheField() {
    if (FreeGroundSlot() != nullptr) {
        return false;
    }
    // The strongest parked tower and the weakest playfield tower.
    TowerController* strongestParked = nullptr;
    TowerController* weakestOnField = nullptr;
    for (TowerController* tower : TowerManager::Instance()->ActiveTowers()) {
        if (!IsSettled(*tower)) {
            continue;
        }
        if (tower->State() == TowerState::UISlot) {
            if (strongestParked == nullptr || tower->Tier() > strongestParked->Tier()) {
                strongestParked = tower;
            }
        } else if (tower->Slot()->Type() == SlotType::Sprite2D &&
                   (weakestOnField == nullptr || tower->Tier() < weakestOnField->Tier())) {
            weakestOnField = tower;
        }
    }
    // The parked tower must be strictly stronger. After a tier 4 from the panel has swapped with a
    // tier 3, the test reads 3 against 4 and fails, so the same two are not swapped back.
    if (strongestParked == nullptr || weakestOnField == nullptr ||
        strongestParked->Tier() <= weakestOnField->Tier() ||
        !weakestOnField->Slot()->IsTowerDraggable()) {
        return false;
    }
    Drag(WorldOf(strongestParked->GetTransform()), weakestOnField->Slot()->Position());
    return true;
}

bool PlayBot::CollectTheReward() {
    UIManager* ui = UIManager::Instance();
    Systems::Reward::RewardController* reward = ui != nullptr ? ui->GetRewardController() : nullptr;
    if (reward == nullptr || !reward->IsReady()) {
        return false;
    }
    Tap(WorldOf(reward->GetTransform()));
    return true;
}

// Tries two ways to get a powerup under the strongest playfield tower without one: move a free
// powerup to it, or else move the tower to a powerup held by a weaker one.
bool PlayBot::PowerTheStrongestTower() {
    const Powerups::PowerupManager* powerups = Powerups::PowerupManager::Instance();
    if (powerups == nullptr) {
        return false;
    }
    // The strongest playfield tower whose slot has no powerup yet, and the weakest that has one.
    TowerController* strongestUnpowered = nullptr;
    TowerController* weakestPowered = nullptr;
    for (TowerController* tower : TowerManager::Instance()->ActiveTowers()) {
        const SlotController* slot = tower->Slot();
        if (!IsSettled(*tower) || slot == nullptr || slot->Type() != SlotType::Sprite2D) {
            continue;
        }
        if (slot->Powerup() == nullptr) {
            if (strongestUnpowered == nullptr || tower->Tier() > strongestUnpowered->Tier()) {
                strongestUnpowered = tower;
            }
        } else if (weakestPowered == nullptr || tower->Tier() < weakestPowered->Tier()) {
            weakestPowered = tower;
        }
    }
    if (strongestUnpowered == nullptr) {
        return false;
    }
    // A powerup that lies free (in the panel or on an empty pad) goes under that tower.
    for (const Powerups::PowerupController* powerup : powerups->ActivePowerups()) {
        const SlotController* slot = powerup->Slot();
        const Powerups::PowerupDragger* dragger = powerup->Dragger();
        // A powerup with a tower on its slot is not free, which keeps this loop from taking one
        // away from another tower.
        const bool free = slot != nullptr && slot->Tower() == nullptr &&
                          powerup->State() == Powerups::PowerupController::PowerupState::Idle &&
                          dragger != nullptr && dragger->IsInteractable() &&
                          dragger->CanBePickedUp() &&
                          strongestUnpowered->Slot()->IsPowerupDraggable();
        if (free) {
            Drag(WorldOf(powerup->GetTransform()), strongestUnpowered->Slot()->Position());
            return true;
        }
    }
    // Every powerup is under a tower: a stronger tower takes the place of a weaker one that
    // stands on a powerup (the two swap slots).
    if (weakestPowered != nullptr && strongestUnpowered->Tier() > weakestPowered->Tier() &&
        weakestPowered->Slot()->IsTowerDraggable()) {
        Drag(WorldOf(strongestUnpowered->GetTransform()), weakestPowered->Slot()->Position());
        return true;
    }
    return false;
}

// No price is compared here; the button's own two tests decide whether the tap is worth making.
bool PlayBot::BuyATower() {
    UIManager* ui = UIManager::Instance();
    UI::Buttons::BuyTowerButton* button = ui != nullptr ? ui->GetBuyTowerButton() : nullptr;
    if (button == nullptr || !button->CanClick() || !button->Button().IsInteractable()) {
        return false;
    }
    Tap(WorldOf(button->GetTransform()));
    return true;
}

bool PlayBot::BuyAPlot() {
    const SlotManager& slots = *SlotManager::Instance();
    const Coins::MoneyManager* money = Coins::MoneyManager::Instance();
    if (money == nullptr || money->Value() < slots.SlotPrice()) {
        return false;
    }
    // If this tap opens the plot view, the next decision goes to AnswerThePlotView.
    if (SlotController* plot = LockedPlot()) {
        Tap(plot->Position());
        return true;
    }
    return false;
}

SlotController* PlayBot::FreeGroundSlot() {
    for (SlotController* slot : SlotManager::Instance()->ActiveSlots()) {
        // Occupied is accepted too, because a slot can hold a powerup and no tower; the null
        // Tower() is what shows there is room.
        const bool open = slot->State() == SlotState::Free || slot->State() == SlotState::Occupied;
        if (slot->Type() == SlotType::Sprite2D && slot->Tower() == nullptr && open &&
            slot->IsTowerDraggable()) {
            return slot;
        }
    }
    return nullptr;
}

SlotController* PlayBot::LockedPlot() {
    const SlotManager& slots = *SlotManager::Instance();
    for (int id = 0; id < slots.SlotCount(); ++id) {
        SlotController* slot = slots.GetController(id);
        if (slot->State() == SlotState::Locked && slot->Object().ActiveInHierarchy() &&
            slot->IsClickable()) {
            return slot;
        }
    }
    return nullptr;
}

// Called only after Decide has found this view present and open. When the purchase is not possible
// the view is closed, since Decide would otherwise end up here every time.
bool PlayBot::AnswerThePlotView() {
    auto* view = static_cast<BuyPlotView*>(ViewManager::Instance()->GetView(ViewType::BuyPlot));
    UI::Buttons::BuyPlotButton* buy = view->BuyPlotButton();
    UI::Buttons::PressableButton* close = view->CloseButton();
    if (buy != nullptr && buy->CanClick()) {
        Tap(WorldOf(buy->GetTransform()));
        return true;
    }
    if (close != nullptr) {
        Tap(WorldOf(close->GetTransform()));
        return true;
    }
    return false;
}

void PlayBot::Tap(engine::Vector2 world) {
    gesture_.push_back({Touch::Kind::Down, world});
    gesture_.push_back({Touch::Kind::Wait, world});
    gesture_.push_back({Touch::Kind::Up, world});
}

// Queues 20 touches: one down, 12 moves, 6 more at the target and one up. From x = 0 to x = 6 each
// move adds 0.5 and the twelfth lands on 6.
void PlayBot::Drag(engine::Vector2 from, engine::Vector2 to) {
    gesture_.push_back({Touch::Kind::Down, from});
    for (int i = 1; i <= kDragTravelFrames; ++i) {
        // The cast matters: in whole numbers the quotient would be 0 until the last step, and the
        // tower would jump.
        const float t = static_cast<float>(i) / kDragTravelFrames;
        gesture_.push_back({Touch::Kind::Move, from + (to - from) * t});
    }
    for (int i = 0; i < kDragHoldFrames; ++i) {
        gesture_.push_back({Touch::Kind::Move, to});
    }
    gesture_.push_back({Touch::Kind::Up, to});
}

engine::Vector2 PlayBot::WorldOf(const engine::Transform& transform) {
    return transform.Position().XY();
}

// True for a tower at rest in a slot that can be picked up. Callers also rely on it for a non-null
// Slot(), which they use without a check.
bool PlayBot::IsSettled(const TowerController& tower) {
    const TowerState state = tower.State();
    const bool inSlot = state == TowerState::Idle || state == TowerState::Aiming ||
                        state == TowerState::Shooting || state == TowerState::UISlot;
    return inSlot && tower.Slot() != nullptr && tower.Dragger().IsInteractable();
}
