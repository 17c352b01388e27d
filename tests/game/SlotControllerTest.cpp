#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SlotFixture.h"
#include "game/Powerups/PowerupAnimator.h"
#include "game/Powerups/PowerupController.h"
#include "game/Powerups/PowerupSettings.h"
#include "game/Slot/SlotController.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerSettings.h"
#include "game/Tower/TowerShooting.h"

namespace {

bool ShowsUsableLook(const SlotController& slot) {
    const auto& looks = slot.Object().Children();
    return looks[0]->ActiveSelf() && !looks[1]->ActiveSelf();
}

bool ShowsPlotLook(const SlotController& slot) {
    const auto& looks = slot.Object().Children();
    return !looks[0]->ActiveSelf() && looks[1]->ActiveSelf();
}

}  // namespace

namespace {

using Powerups::PowerupAnimator;
using Powerups::PowerupController;

// A powerup with its animator and no pictures: enough to follow which graphic the slot asks for.
PowerupController& AddPowerup(engine::Runtime& runtime) {
    static const Powerups::PowerupSettings kSettings{};
    engine::SceneObject& object = runtime.CreateObject("Powerup");
    PowerupController::Parts parts;
    parts.animator = &object.AddComponent<PowerupAnimator>();
    auto& powerup = object.AddComponent<PowerupController>(parts);
    powerup.Initialize(kSettings);
    return powerup;
}

}  // namespace

TEST(SlotControllerTest, AChangeOfStateIsSavedAnnouncedAndSetsTheLockedDepthByType) {
    SlotFixture f;
    f.StartAndRun();
    int announced = 0;
    engine::ScopedConnection c = SlotController::OnSlotStateChanged.Subscribe([&] { ++announced; });
    const struct {
        int id;
        SlotState state;
        float depth;
    } cases[] = {
        {0, SlotState::Locked, 0.5f},
        {0, SlotState::Free, 0.0f},
        {f.GroundId(0), SlotState::Locked, 0.25f},
        {f.GroundId(0), SlotState::Occupied, 0.0f},
        {f.GroundId(1), SlotState::Hidden, 0.0f},
    };
    for (const auto& c : cases) {
        SlotController& slot = f.Slot(c.id);
        SCOPED_TRACE(c.id);
        const int before = announced;
        slot.ChangeState(c.state);
        EXPECT_EQ(slot.State(), c.state);
        EXPECT_EQ(f.Saved(SlotController::SaveKey(c.id)), static_cast<int>(c.state));
        EXPECT_EQ(slot.GetTransform().LocalPosition().z, c.depth);
        EXPECT_EQ(announced, before + 1);
    }
}

TEST(SlotControllerTest, StartsAtTheDepthAndInTheLookOfItsState) {
    SlotFixture f;
    // Saved states that differ from the board's: a hidden plot bought, a free slot for sale.
    f.Save(SlotController::SaveKey(f.GroundId(2)), static_cast<int>(SlotState::Free));
    f.Save(SlotController::SaveKey(f.GroundId(0)), static_cast<int>(SlotState::Locked));
    f.StartAndRun();
    SlotController& bought = f.Slot(f.GroundId(2));
    SlotController& forSale = f.Slot(f.GroundId(0));
    EXPECT_TRUE(bought.Object().ActiveSelf());
    EXPECT_TRUE(ShowsUsableLook(bought));
    EXPECT_TRUE(ShowsPlotLook(forSale));
    EXPECT_EQ(forSale.GetTransform().LocalPosition().z, 0.25f);
    EXPECT_TRUE(forSale.Animator().IsVisible());
    EXPECT_FALSE(f.Slot(f.GroundId(3)).Animator().IsVisible());
}

// The look follows the state: the pad for a usable slot, the plot for one hidden or for sale.
// Changing the state alone leaves the look as it is.
TEST(SlotControllerTest, SetAppearanceByStateShowsTheLookOfTheState) {
    SlotFixture f;
    f.StartAndRun();
    SlotController& slot = f.Slot(f.GroundId(0));
    const struct {
        SlotState state;
        bool usable;
    } cases[] = {{SlotState::Locked, false},
                 {SlotState::Free, true},
                 {SlotState::Hidden, false},
                 {SlotState::Occupied, true}};
    for (const auto& c : cases) {
        const bool before = ShowsUsableLook(slot);
        slot.ChangeState(c.state);
        EXPECT_EQ(ShowsUsableLook(slot), before) << static_cast<int>(c.state);
        slot.SetAppearanceByState();
        EXPECT_EQ(ShowsUsableLook(slot), c.usable) << static_cast<int>(c.state);
        EXPECT_EQ(ShowsPlotLook(slot), !c.usable) << static_cast<int>(c.state);
    }
}

// Show plays "Show" on a hidden slot and makes it a plot at its end; Unlock plays "Unlock" on a
// plot, which pops as a plot and shows its pad once free at its end; Hide puts it away.
TEST(SlotControllerTest, ShowUnlockAndHideMoveTheSlotOnAtTheirAnimationsEnds) {
    SlotFixture f;
    f.StartAndRun();
    SlotController& slot = f.Slot(f.GroundId(2));
    const std::string key = SlotController::SaveKey(slot.ID());

    slot.Show();
    EXPECT_TRUE(slot.Object().ActiveSelf());
    EXPECT_EQ(slot.State(), SlotState::Hidden);
    EXPECT_TRUE(ShowsPlotLook(slot));
    f.RunSeconds(0.5f);
    EXPECT_EQ(slot.State(), SlotState::Locked);
    EXPECT_EQ(f.Saved(key), static_cast<int>(SlotState::Locked));

    slot.Unlock();
    EXPECT_TRUE(ShowsPlotLook(slot));
    EXPECT_EQ(slot.State(), SlotState::Locked);
    f.RunSeconds(0.5f);
    EXPECT_EQ(slot.State(), SlotState::Free);
    EXPECT_TRUE(ShowsUsableLook(slot));
    EXPECT_EQ(f.Saved(key), static_cast<int>(SlotState::Free));
    EXPECT_EQ(slot.GetTransform().LocalScale().x, 1.0f);

    // A visible slot is not shown again: no "Show", no return to Locked.
    slot.Show();
    f.RunSeconds(0.5f);
    EXPECT_EQ(slot.State(), SlotState::Free);

    slot.Hide();
    EXPECT_EQ(slot.State(), SlotState::Hidden);
    EXPECT_EQ(f.Saved(key), static_cast<int>(SlotState::Hidden));
    EXPECT_FALSE(slot.Object().ActiveSelf());
    EXPECT_FALSE(slot.Animator().IsVisible());
}

TEST(SlotControllerTest, OnlyATapOnALockedPlotWhileTappingIsOnOffersIt) {
    SlotFixture f;
    f.StartAndRun();
    std::vector<SlotController*> offered;
    engine::ScopedConnection c =
        SlotController::OnSlotClicked.Subscribe([&](SlotController* s) { offered.push_back(s); });
    const struct {
        SlotState state;
        bool clickable;
        bool offers;
    } cases[] = {
        {SlotState::Locked, true, true},  {SlotState::Locked, false, false},
        {SlotState::Free, true, false},   {SlotState::Occupied, true, false},
        {SlotState::Hidden, true, false},
    };
    SlotController& slot = f.Slot(f.GroundId(1));
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        offered.clear();
        slot.ChangeState(c.state);
        slot.SetClickable(c.clickable);
        slot.OnPointerClick({});
        EXPECT_EQ(offered,
                  c.offers ? std::vector<SlotController*>{&slot} : std::vector<SlotController*>{});
    }
}

// A slot holds a tower and a powerup at once; it is free again only when both have left.
TEST(SlotControllerTest, ASlotIsFreeOnlyWhenItsPowerupHasLeft) {
    SlotFixture f;
    f.StartAndRun();
    SlotController& ground = f.Slot(f.GroundId(0));
    auto& powerup = AddPowerup(f.runtime);
    powerup.Activate(Powerups::PowerupType::Freeze);
    ground.SetPowerup(&powerup);
    EXPECT_EQ(ground.Powerup(), &powerup);
    EXPECT_EQ(powerup.Slot(), &ground);
    EXPECT_EQ(ground.State(), SlotState::Occupied);

    // Without a tower the ground slot holds no tower to clear: still occupied by the powerup.
    ground.ClearTower();
    EXPECT_EQ(ground.State(), SlotState::Occupied);
    ground.ClearPowerup();
    EXPECT_EQ(ground.Powerup(), nullptr);
    EXPECT_EQ(ground.State(), SlotState::Free);
}

TEST(SlotControllerTest, APowerupShowsTheGraphicThatFitsItsSlot) {
    SlotFixture f;
    f.StartAndRun();
    auto& powerup = AddPowerup(f.runtime);
    powerup.Activate(Powerups::PowerupType::Poison);

    SlotController& ground = f.Slot(f.GroundId(0));
    ground.SetPowerup(&powerup);
    ground.OnPowerupDropped();
    EXPECT_EQ(powerup.Animator()->ShownGraphic(), PowerupAnimator::Graphic::Plot);
    ground.OnPowerupPickedUp();
    EXPECT_EQ(powerup.Animator()->ShownGraphic(), PowerupAnimator::Graphic::Icon);
    ground.ClearPowerup();

    SlotController& panel = f.Slot(0);
    panel.SetPowerup(&powerup);
    panel.OnPowerupDropped();
    EXPECT_EQ(powerup.Animator()->ShownGraphic(), PowerupAnimator::Graphic::Icon);
    EXPECT_EQ(powerup.Slot(), &panel);
}

// The slot hands its powerup to the tower that stands in it, takes it back while the tower is
// picked up or moved, and gives it again when the tower is put down.
TEST(SlotControllerTest, ATowerCarriesThePowerupOfItsSlotExceptWhileItMoves) {
    SlotFixture f;
    f.StartAndRun();
    // A bare tower: only its shooting part, and inactive, as its state machine is not needed.
    engine::SceneObject& towerObject = f.runtime.CreateObject("Tower");
    towerObject.SetActive(false);
    auto& shooting = towerObject.AddComponent<TowerShooting>();
    TowerController::Parts parts;
    parts.shooting = &shooting;
    TowerSettings towerSettings;
    auto& tower = towerObject.AddComponent<TowerController>(parts, towerSettings);

    auto& powerup = AddPowerup(f.runtime);
    powerup.Activate(Powerups::PowerupType::Freeze);
    SlotController& ground = f.Slot(f.GroundId(0));
    ground.SetPowerup(&powerup);
    ground.SetTower(&tower);
    EXPECT_EQ(tower.Slot(), &ground);
    EXPECT_EQ(ground.Tower(), &tower);
    EXPECT_EQ(ground.State(), SlotState::Occupied);
    EXPECT_EQ(shooting.Powerup(), Powerups::PowerupType::Freeze);
    EXPECT_EQ(f.manager->FreeTowerSlot(), &f.Slot(0));

    // Arriving from its box the tower was animating; settling changes nothing it carries.
    ground.NotifyTowerState(TowerState::Idle);
    EXPECT_EQ(shooting.Powerup(), Powerups::PowerupType::Freeze);
    ground.NotifyTowerState(TowerState::Dragging);
    EXPECT_EQ(shooting.Powerup(), Powerups::PowerupType::None);
    ground.NotifyTowerState(TowerState::Dragging);
    ground.NotifyTowerState(TowerState::Aiming);
    EXPECT_EQ(shooting.Powerup(), Powerups::PowerupType::Freeze);
    // Turning toward a target and firing are no moves.
    ground.NotifyTowerState(TowerState::Shooting);
    EXPECT_EQ(shooting.Powerup(), Powerups::PowerupType::Freeze);

    // The powerup is dragged away while the tower stays.
    ground.OnPowerupPickedUp();
    EXPECT_EQ(shooting.Powerup(), Powerups::PowerupType::None);
    EXPECT_EQ(powerup.Animator()->ShownGraphic(), PowerupAnimator::Graphic::Icon);
    ground.ClearPowerup();
    EXPECT_EQ(ground.State(), SlotState::Occupied);
    ground.ClearTower();
    EXPECT_EQ(ground.State(), SlotState::Free);

    // A tower put on a slot without a powerup carries none, whatever it carried before.
    shooting.SetPowerup(Powerups::PowerupType::Poison);
    f.Slot(0).SetTower(&tower);
    EXPECT_EQ(shooting.Powerup(), Powerups::PowerupType::None);
    EXPECT_EQ(f.manager->FreeTowerSlot(), &f.Slot(1));
}
