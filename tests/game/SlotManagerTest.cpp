#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SlotFixture.h"
#include "game/Powerups/PowerupController.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Tools/DecimalText.h"

namespace {

bool Contains(const std::vector<SlotController*>& slots, const SlotController* slot) {
    for (const SlotController* s : slots) {
        if (s == slot) {
            return true;
        }
    }
    return false;
}

Powerups::PowerupController& AddPowerup(engine::Runtime& runtime) {
    return runtime.CreateObject("Powerup").AddComponent<Powerups::PowerupController>();
}

// Taps the locked plot and buys it, as the plot view's button does.
void Buy(SlotFixture& f, SlotController& plot) {
    plot.OnPointerClick({});
    ASSERT_EQ(f.manager->Selected(), &plot);
    f.manager->BuySlot();
}

}  // namespace

TEST(SlotManagerTest, NumbersPanelSlotsFirstAndStartsEachFromItsSavedState) {
    SlotFixture f;
    f.Save(SlotController::SaveKey(0), static_cast<int>(SlotState::Hidden));
    f.Save(SlotController::SaveKey(3),
           static_cast<int>(SlotState::Free));  // the designers' locked plot, bought
    f.Save(SlotController::SaveKey(4), static_cast<int>(SlotState::Locked));
    f.Save(SlotController::SaveKey(5), 7);  // no slot state: the designers' state stands
    SlotManager& manager = f.Start();

    ASSERT_EQ(manager.SlotCount(), 6);
    EXPECT_EQ(f.Slot(0).Type(), SlotType::ImageUI);
    EXPECT_EQ(f.Slot(2).Type(), SlotType::Sprite2D);
    EXPECT_EQ(&f.Slot(2).Object(), f.groundParent->Children()[0]);
    const SlotState expected[] = {SlotState::Hidden, SlotState::Free,   SlotState::Free,
                                  SlotState::Free,   SlotState::Locked, SlotState::Hidden};
    for (int id = 0; id < 6; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(f.Slot(id).ID(), id);
        EXPECT_EQ(f.Slot(id).State(), expected[id]);
        EXPECT_EQ(f.Slot(id).Object().ActiveSelf(), expected[id] != SlotState::Hidden);
        EXPECT_EQ(Contains(manager.ActiveSlots(), &f.Slot(id)), expected[id] == SlotState::Free);
        EXPECT_EQ(manager.GetController(f.Slot(id).Object()), &f.Slot(id));
    }
    EXPECT_EQ(f.runtime.GetLog().Lines().size(), 1u) << "the bad saved state is reported";
    EXPECT_EQ(manager.GetController(6), nullptr);
    EXPECT_EQ(manager.GetController(-1), nullptr);
}

// What a slot held comes back through the rosters, which occupy it again; a slot saved as taken
// must not stay taken by nothing when its content is not restored.
TEST(SlotManagerTest, ASlotSavedAsOccupiedStartsFreeAndActive) {
    SlotFixture f;
    f.Save(SlotController::SaveKey(0), static_cast<int>(SlotState::Occupied));
    f.StartAndRun();
    EXPECT_EQ(f.Slot(0).State(), SlotState::Free);
    EXPECT_TRUE(Contains(f.manager->ActiveSlots(), &f.Slot(0)));
    EXPECT_EQ(f.manager->FreeTowerSlot(), &f.Slot(0));
}

TEST(SlotManagerTest, UnlockAllSlotsOpensTheWholeBoardAndRevealsNothingAfterAPurchase) {
    SlotFixture f;
    f.unlockAllSlots = true;
    f.Save(SlotController::SaveKey(1), static_cast<int>(SlotState::Hidden));
    f.Save(SlotManager::CurrentLockedIndexKey, 0);
    SlotManager& manager = f.StartAndRun();
    for (int id = 0; id < manager.SlotCount(); ++id) {
        EXPECT_EQ(f.Slot(id).State(), SlotState::Free) << id;
    }
    EXPECT_EQ(manager.ActiveSlots().size(), 6u);

    // A plot made for sale later (as the onboarding may) is bought; nothing is left to reveal.
    SlotController& plot = f.Slot(f.GroundId(3));
    plot.ChangeState(SlotState::Locked);
    Buy(f, plot);
    f.RunSeconds(2.0f);
    EXPECT_EQ(f.Slot(f.GroundId(2)).State(), SlotState::Free);
    EXPECT_EQ(plot.State(), SlotState::Free);
    // Every plot counts as revealed: 100 × the multiplier at the sequence's end.
    EXPECT_EQ(manager.SlotPrice(), 200.0);
}

TEST(SlotManagerTest, FreePlacesFollowThePanelFirstThenGroundSlotsWithoutATower) {
    SlotFixture f;
    SlotManager& manager = f.StartAndRun();
    SlotController& panel0 = f.Slot(0);
    SlotController& panel1 = f.Slot(1);
    SlotController& ground0 = f.Slot(f.GroundId(0));
    EXPECT_EQ(manager.FreeTowerSlot(), &panel0);
    EXPECT_EQ(manager.FreePowerupSlot(), &panel0);
    EXPECT_EQ(manager.FreeTowerSlotCount(), 3);

    // A powerup in the panel takes that place from towers and powerups alike.
    Powerups::PowerupController& inPanel = AddPowerup(f.runtime);
    panel0.SetPowerup(&inPanel);
    EXPECT_EQ(inPanel.Slot(), &panel0);
    EXPECT_EQ(panel0.State(), SlotState::Occupied);
    EXPECT_EQ(manager.FreeTowerSlot(), &panel1);
    EXPECT_EQ(manager.FreePowerupSlot(), &panel1);
    EXPECT_EQ(manager.FreeTowerSlotCount(), 2);

    // With the panel full, towers go to the first ground slot; powerups have no place.
    panel1.SetPowerup(&AddPowerup(f.runtime));
    EXPECT_EQ(manager.FreeTowerSlot(), &ground0);
    EXPECT_EQ(manager.FreePowerupSlot(), nullptr);
    EXPECT_EQ(manager.FreeTowerSlotCount(), 1);

    // A ground slot holding only a powerup is still a place for a tower.
    ground0.SetPowerup(&AddPowerup(f.runtime));
    EXPECT_EQ(ground0.State(), SlotState::Occupied);
    EXPECT_EQ(manager.FreeTowerSlot(), &ground0);
    EXPECT_EQ(manager.FreeTowerSlotCount(), 1);

    panel0.ClearPowerup();
    EXPECT_EQ(panel0.State(), SlotState::Free);
    EXPECT_EQ(manager.FreeTowerSlot(), &panel0);
    EXPECT_EQ(manager.FreePowerupSlot(), &panel0);
    EXPECT_EQ(manager.FreeTowerSlotCount(), 2);
}

TEST(SlotManagerTest, FreePlaceEventsFireOnAChangeOfSlotAndTheCountOnEveryRecount) {
    SlotFixture f;
    std::vector<SlotController*> towerSlots;
    std::vector<SlotController*> powerupSlots;
    std::vector<int> counts;
    engine::ScopedConnection a = SlotManager::OnFreeTowerSlotChanged.Subscribe(
        [&](SlotController* s) { towerSlots.push_back(s); });
    engine::ScopedConnection b = SlotManager::OnFreePowerupSlotChanged.Subscribe(
        [&](SlotController* s) { powerupSlots.push_back(s); });
    engine::ScopedConnection c =
        SlotManager::OnFreeTowerSlotCountChanged.Subscribe([&](int n) { counts.push_back(n); });
    f.StartAndRun();
    EXPECT_EQ(towerSlots, std::vector<SlotController*>{&f.Slot(0)});
    EXPECT_EQ(powerupSlots, std::vector<SlotController*>{&f.Slot(0)});
    EXPECT_EQ(counts, std::vector<int>{3});

    // A change elsewhere recounts the same places: only the count is announced again.
    f.Slot(f.GroundId(1)).ChangeState(SlotState::Locked);
    f.Slot(1).SetPowerup(&AddPowerup(f.runtime));
    EXPECT_EQ(towerSlots.size(), 1u);
    EXPECT_EQ(powerupSlots.size(), 1u);
    EXPECT_EQ(counts, (std::vector<int>{3, 3, 2}));

    f.Slot(0).SetPowerup(&AddPowerup(f.runtime));
    EXPECT_EQ(towerSlots.back(), &f.Slot(f.GroundId(0)));
    EXPECT_EQ(powerupSlots.back(), nullptr);
}

TEST(SlotManagerTest, TheSavedPriceShowsRoundedToAMultipleOfFive) {
    const struct {
        const char* saved;
        double shown;
    } cases[] = {{"127.3", 125.0}, {"12.5", 10.0}, {"17.5", 20.0}, {nullptr, 100.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved != nullptr ? c.saved : "nothing saved");
        SlotFixture f;
        if (c.saved != nullptr) {
            f.runtime.Prefs().SetString(SlotManager::SlotPriceKey, c.saved);
        }
        std::vector<double> announced;
        engine::ScopedConnection price =
            SlotManager::OnSlotPriceChanged.Subscribe([&](double p) { announced.push_back(p); });
        f.StartAndRun();
        EXPECT_EQ(f.manager->SlotPrice(), c.shown);
        EXPECT_EQ(announced, std::vector<double>{c.shown});
    }
}

TEST(SlotManagerTest, ADamagedSavedPriceFallsBackToTheBasePrice) {
    for (const char* saved : {"12,5", "-40", "abc"}) {
        SCOPED_TRACE(saved);
        SlotFixture f;
        f.runtime.Prefs().SetString(SlotManager::SlotPriceKey, saved);
        f.StartAndRun();
        EXPECT_EQ(f.manager->SlotPrice(), 100.0);
        EXPECT_EQ(f.runtime.GetLog().Lines().size(), 1u);
    }
}

// Tapping the locked plot and buying it: the money goes at once, the plot is a drag target while
// its unlock animation plays and turns free at its end; the next plot of the sequence shows after
// the real-time wait, also while the game is paused, and the price compounds unrounded.
TEST(SlotManagerTest, BuyingAPlotUnlocksItRevealsTheNextAndRaisesThePrice) {
    SlotFixture f;
    f.StartAndRun();
    SlotController& plot = f.Slot(f.GroundId(1));
    SlotController& next = f.Slot(f.GroundId(2));
    std::vector<SlotController*> clicked;
    engine::ScopedConnection click =
        SlotController::OnSlotClicked.Subscribe([&](SlotController* s) { clicked.push_back(s); });

    Buy(f, plot);
    EXPECT_EQ(clicked, std::vector<SlotController*>{&plot});
    EXPECT_EQ(f.money->ExactValue(), 900.0);
    EXPECT_EQ(f.manager->Selected(), nullptr);
    EXPECT_TRUE(Contains(f.manager->ActiveSlots(), &plot));
    EXPECT_EQ(plot.State(), SlotState::Locked);
    EXPECT_EQ(f.manager->SlotPrice(), 150.0);
    EXPECT_EQ(f.runtime.Prefs().GetString(SlotManager::SlotPriceKey), "150");

    f.runtime.GetTime().SetTimeScale(0.0f);
    f.RunSeconds(0.5f);
    EXPECT_EQ(plot.State(), SlotState::Free);
    EXPECT_EQ(f.Saved(SlotController::SaveKey(plot.ID())), static_cast<int>(SlotState::Free));
    EXPECT_EQ(f.manager->FreeTowerSlotCount(), 4);
    EXPECT_FALSE(next.Object().ActiveSelf());

    f.RunSeconds(0.6f);
    EXPECT_EQ(next.State(), SlotState::Locked);
    EXPECT_TRUE(next.Object().ActiveSelf());
    EXPECT_EQ(f.Saved(SlotManager::CurrentLockedIndexKey), 1);
    EXPECT_FALSE(Contains(f.manager->ActiveSlots(), &next));

    // The second purchase multiplies the unrounded price by the multiplier at one reveal.
    Buy(f, next);
    EXPECT_EQ(f.money->ExactValue(), 750.0);
    EXPECT_EQ(f.runtime.Prefs().GetString(SlotManager::SlotPriceKey), "300");
    EXPECT_EQ(f.manager->SlotPrice(), 300.0);
}

TEST(SlotManagerTest, APurchaseChargesOnlyForAPlotStillForSale) {
    SlotFixture f;
    f.StartAndRun();
    f.manager->BuySlot();
    // A tap that did not select: the slot is usable, not for sale.
    f.Slot(f.GroundId(0)).OnPointerClick({});
    f.manager->BuySlot();
    EXPECT_EQ(f.money->ExactValue(), 1000.0);
    EXPECT_EQ(f.manager->SlotPrice(), 100.0);

    // A bought plot is still Locked while it unlocks, but a second tap does not sell it again.
    SlotController& plot = f.Slot(f.GroundId(1));
    Buy(f, plot);
    plot.OnPointerClick({});
    EXPECT_EQ(f.manager->Selected(), nullptr);
    f.manager->BuySlot();
    f.RunSeconds(2.0f);
    EXPECT_EQ(f.money->ExactValue(), 900.0);
    EXPECT_EQ(f.manager->SlotPrice(), 150.0);
    EXPECT_EQ(f.Saved(SlotManager::CurrentLockedIndexKey), 1);
    EXPECT_EQ(f.Slot(f.GroundId(3)).State(), SlotState::Hidden);
}

// Purchases within one reveal wait each claim their own plot of the sequence; once it is used up
// a purchase reveals nothing further, while the price still grows.
TEST(SlotManagerTest, TwoPurchasesWithinTheWaitRevealTwoPlotsAndNeverRunPastTheSequence) {
    SlotFixture f;
    f.groundStarts = {SlotState::Locked, SlotState::Locked, SlotState::Locked, SlotState::Hidden};
    f.sequence = {3};
    f.StartAndRun();
    Buy(f, f.Slot(f.GroundId(0)));
    Buy(f, f.Slot(f.GroundId(1)));
    f.RunSeconds(0.2f);
    Buy(f, f.Slot(f.GroundId(2)));
    f.RunSeconds(1.5f);
    EXPECT_EQ(f.Slot(f.GroundId(3)).State(), SlotState::Locked);
    EXPECT_EQ(f.Saved(SlotManager::CurrentLockedIndexKey), 1);
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(f.Slot(f.GroundId(g)).State(), SlotState::Free) << g;
    }
    // 100 × 1.5 × 2 × 2: the first purchase claimed the only plot.
    EXPECT_EQ(f.runtime.Prefs().GetString(SlotManager::SlotPriceKey), "600");
}

TEST(SlotManagerTest, TwoQuickPurchasesRevealDifferentPlots) {
    SlotFixture f;
    f.groundStarts = {SlotState::Locked, SlotState::Locked, SlotState::Hidden, SlotState::Hidden};
    f.StartAndRun();
    Buy(f, f.Slot(f.GroundId(0)));
    Buy(f, f.Slot(f.GroundId(1)));
    f.RunSeconds(1.5f);
    EXPECT_EQ(f.Slot(f.GroundId(2)).State(), SlotState::Locked);
    EXPECT_EQ(f.Slot(f.GroundId(3)).State(), SlotState::Locked);
    EXPECT_EQ(f.Saved(SlotManager::CurrentLockedIndexKey), 2);
    // Each purchase is priced as if the one before had revealed its plot already.
    EXPECT_EQ(f.runtime.Prefs().GetString(SlotManager::SlotPriceKey), "300");
}

// A game that ends during the wait has claimed the plot; the next start reveals it.
TEST(SlotManagerTest, APlotClaimedBeforeTheGameEndedShowsAtTheNextStart) {
    SlotFixture f;
    f.Save(SlotManager::CurrentLockedIndexKey, 1);
    f.Save(SlotController::SaveKey(f.GroundId(3)), static_cast<int>(SlotState::Locked));
    f.sequence = {2, 3};
    f.StartAndRun();
    EXPECT_EQ(f.Slot(f.GroundId(2)).State(), SlotState::Locked);
    EXPECT_TRUE(f.Slot(f.GroundId(2)).Object().ActiveSelf());
    f.RunSeconds(1.0f);
    EXPECT_EQ(f.Slot(f.GroundId(2)).State(), SlotState::Locked);
    EXPECT_EQ(f.Saved(SlotController::SaveKey(f.GroundId(2))), static_cast<int>(SlotState::Locked));
}

TEST(SlotManagerTest, TheOnboardingSwitchesReachActiveSlotsForDragsAndEverySlotForTaps) {
    SlotFixture f;
    SlotManager& manager = f.StartAndRun();
    manager.SetTowerDraggableOnAll(false);
    manager.SetPowerupDraggableOnAll(false);
    manager.SetClickableOnAll(false);
    for (int id = 0; id < manager.SlotCount(); ++id) {
        SlotController& slot = f.Slot(id);
        const bool active = Contains(manager.ActiveSlots(), &slot);
        EXPECT_EQ(slot.IsTowerDraggable(), !active) << id;
        EXPECT_EQ(slot.IsPowerupDraggable(), !active) << id;
        EXPECT_FALSE(slot.IsClickable()) << id;
    }
    // A tap while tapping is off selects nothing.
    f.Slot(f.GroundId(1)).OnPointerClick({});
    EXPECT_EQ(manager.Selected(), nullptr);
    manager.SetClickableOnAll(true);
    f.Slot(f.GroundId(1)).OnPointerClick({});
    EXPECT_EQ(manager.Selected(), &f.Slot(f.GroundId(1)));
}

TEST(SlotManagerTest, TearingTheBoardDownLeavesNoHandlerBehind) {
    {
        SlotFixture f;
        f.StartAndRun();
        EXPECT_EQ(SlotManager::Instance(), f.manager);
    }
    EXPECT_EQ(SlotManager::Instance(), nullptr);
    EXPECT_EQ(SlotController::OnSlotStateChanged.HandlerCount(), 0u);
    EXPECT_EQ(SlotController::OnSlotClicked.HandlerCount(), 0u);
}
