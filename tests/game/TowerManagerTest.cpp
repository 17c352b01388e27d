/*
 * Checks the tower manager against a whole board: restoring saved towers, buying, merging,
 * throwing away, opening boxes, and working out prices and tiers. A test first writes the saved
 * values and fixture settings it needs and then calls StartTowers, because the manager takes them
 * in as it starts. Afterwards the tests compare the active list, the slots, the saved entries and
 * the raised events, since one change has to reach several of them. The manager's events are
 * static, so listeners are held in scoped connections that end with the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TowerFixture.h"
#include "game/Drops/DropManager.h"
#include "game/Drops/DropSettings.h"
#include "game/Systems/LoadManager.h"
#include "game/Systems/TimerSettings.h"
#include "game/Systems/WaveManager.h"
#include "game/Tower/TowerManager.h"

namespace {

class TowerManagerTest : public ::testing::Test, protected TowerFixture {
protected:
    // The slot must hold a tower; the pointer is followed without a check.
    TowerController& TowerOn(int slotID) { return *Slot(slotID).Tower(); }
    // Pairs of tier and slot, in the order SaveTowers takes them. Reading stops at the saved
    // count, so older entries left behind it in the store do not show up.
    std::vector<std::pair<int, int>> SavedList() {
        std::vector<std::pair<int, int>> list;
        for (int i = 0; i < Saved(TowerManager::CountKey); ++i) {
            list.emplace_back(Saved(TowerManager::TierKey(i)), Saved(TowerManager::SlotKey(i)));
        }
        return list;
    }
    using List = std::vector<std::pair<int, int>>;
};

TEST_F(TowerManagerTest, AFreshGameHasAPoolOfOneIdleTowerPerSlotAndAnnouncesItsTiersFirst) {
    // The listeners are connected before the start, as the values they wait for are announced
    // during it.
    std::vector<std::string> heard;
    engine::ScopedConnection tier = TowerManager::OnCurrentTierChanged.Subscribe(
        [&](int t) { heard.push_back("tier " + std::to_string(t)); });
    engine::ScopedConnection drops = TowerManager::OnTowerDropCountChanged.Subscribe(
        [&](int n) { heard.push_back("drops " + std::to_string(n)); });
    engine::ScopedConnection price =
        TowerManager::OnTowerPriceChanged.Subscribe([&](double) { heard.push_back("price"); });
    StartTowers();

    EXPECT_EQ(heard, (std::vector<std::string>{"tier 1", "drops 0", "price"}));
    EXPECT_EQ(TowerManager::Instance(), towers);
    EXPECT_EQ(towers->CurrentTier(), 1);
    EXPECT_EQ(towers->MaxUnlockedTier(), 1);
    EXPECT_EQ(towers->DropCount(), 0);
    EXPECT_TRUE(towers->ActiveTowers().empty());
    const auto& pooled = runtime.FindObject("Towers")->Children();
    ASSERT_EQ(pooled.size(), 5u);
    for (size_t i = 0; i < pooled.size(); ++i) {
        EXPECT_EQ(pooled[i]->Name(), "Tower (" + std::to_string(i) + ")");
        EXPECT_FALSE(pooled[i]->ActiveSelf());
        ASSERT_NE(towers->GetController(*pooled[i]), nullptr);
        EXPECT_EQ(towers->GetController(*pooled[i])->State(), TowerState::Animating);
    }
    EXPECT_EQ(towers->GetController(*runtime.FindObject("Towers")), nullptr);
}

TEST_F(TowerManagerTest, TierStatsFollowTheBalanceAndKeepTheLastLookPastTheLastSetup) {
    StartTowers();
    const TowerStats& fifth = towers->GetTierStats(5);
    EXPECT_EQ(fifth.tier, 5);
    EXPECT_EQ(fifth.setup, &setups[2]);
    EXPECT_EQ(fifth.skinID, 2);
    // Damage goes on growing past the last setup while the look stays: 20 at tier 2, doubled three
    // times, is 160.
    EXPECT_DOUBLE_EQ(fifth.damage, 160.0);
    EXPECT_FLOAT_EQ(fifth.timeLength, 0.5f);
    const TowerStats& second = towers->GetTierStats(2);
    EXPECT_EQ(second.setup, &setups[1]);
    EXPECT_DOUBLE_EQ(second.damage, 20.0);
    EXPECT_FLOAT_EQ(second.timeLength, 0.75f);
    // Records never move as tiers are added.
    EXPECT_EQ(&towers->GetTierStats(5), &fifth);
    // Asks for a far tier after references were taken: if the records moved to make room, the next
    // line would find tier 2 at another address.
    towers->GetTierStats(40);
    EXPECT_EQ(&towers->GetNextTierStats(1), &second);
    EXPECT_EQ(&towers->GetTierStats(0), &towers->GetTierStats(1)) << "a damaged tier is tier 1";
}

TEST_F(TowerManagerTest, SavedTowersComeBackOnTheirSlotsAndDamagedEntriesAreLeftOut) {
    // Good, outside the board, a second tower on slot 2, a locked plot, no such tier, good.
    SaveTowers({{2, Ground(0)}, {1, 99}, {3, Ground(0)}, {1, Ground(2)}, {0, 1}, {3, 0}});
    // Tiers have no top: a tier past the listed ones comes back too.
    SaveTower(6, TowerManager::kListedTiers + 1, Ground(1));
    // The seventh entry was written by hand at index 6, and a count of 7 is what brings it within
    // reach.
    runtime.Prefs().SetInt(TowerManager::CountKey, 7);
    StartTowers();
    ASSERT_EQ(towers->ActiveTowers().size(), 3u);
    EXPECT_EQ(TowerOn(Ground(1)).Tier(), TowerManager::kListedTiers + 1);
    EXPECT_EQ(TowerOn(Ground(0)).Tier(), 2);
    EXPECT_EQ(TowerOn(Ground(0)).State(), TowerState::Idle);
    EXPECT_EQ(TowerOn(0).Tier(), 3);
    EXPECT_EQ(TowerOn(0).State(), TowerState::UISlot);
    EXPECT_EQ(Slot(1).Tower(), nullptr);
    EXPECT_EQ(Slot(Ground(2)).Tower(), nullptr);
    // The list is written back without gaps: entries 0, 5 and 6 of the store become 0, 1 and 2, in
    // the same order.
    EXPECT_EQ(SavedList(),
              (List{{2, Ground(0)}, {3, 0}, {TowerManager::kListedTiers + 1, Ground(1)}}));
    int leftOut = 0;
    for (const auto& line : runtime.GetLog().Lines()) {
        leftOut += line.text.find("is left out") != std::string::npos;
    }
    EXPECT_EQ(leftOut, 4);
    EXPECT_TRUE(runtime.GetLog().Contains("no such slot"));
    EXPECT_TRUE(runtime.GetLog().Contains("already holds a tower"));
}

TEST_F(TowerManagerTest, ADamagedHugeTowerCountIsReadOnlyAsFarAsTwiceTheSlots) {
    runtime.Prefs().SetInt(TowerManager::CountKey, 1000000);
    StartTowers();
    // No entry is in the store, so none is read as its default (a tier-1 tower on slot 0).
    EXPECT_TRUE(towers->ActiveTowers().empty());
    // Five slots, doubled. Without a limit, a damaged count would make the start walk through a
    // million entries.
    EXPECT_TRUE(runtime.GetLog().Contains("only the first 10 entries are read"));
    EXPECT_TRUE(runtime.GetLog().Contains("from 0 on that are not in the store"));
    EXPECT_EQ(runtime.GetLog().Lines().size(), 2u);
    // The count is put right in the store too, so the next start does not meet it again.
    EXPECT_EQ(Saved(TowerManager::CountKey), 0);
}

TEST_F(TowerManagerTest, MergingMakesTheNextTierAndRaisesTheTiersOnlyPastTheHighest) {
    runtime.Prefs().SetInt(TowerManager::MaxUnlockedTierKey, 3);
    SaveTowers({{3, Ground(0)}, {3, Ground(1)}, {1, 0}});
    StartTowers();
    TowerController& primary = TowerOn(Ground(0));
    TowerController& secondary = TowerOn(Ground(1));
    std::vector<int> counts;
    engine::ScopedConnection count =
        TowerManager::OnTowerCountChanged.Subscribe([&](int n) { counts.push_back(n); });

    towers->MergeTowers(primary, secondary);
    EXPECT_EQ(primary.Tier(), 4);
    EXPECT_EQ(LabelOf(primary), "4");
    // Tier 4 keeps the third look, whose 300 x 150 picture fits the 200 frame at 2/3.
    EXPECT_NEAR(primary.TierTransform()->LocalScale().x, 2.0f / 3.0f, 1e-5f);
    EXPECT_EQ(primary.Shooting().PointCount(), 3);
    EXPECT_FALSE(secondary.Object().ActiveSelf());
    EXPECT_EQ(counts, std::vector<int>{2});
    EXPECT_EQ(towers->MaxUnlockedTier(), 4);
    // Here the current tier trails the highest by two: 4 gives 2.
    EXPECT_EQ(towers->CurrentTier(), 2);
    EXPECT_EQ(Saved(TowerManager::MaxUnlockedTierKey), 4);
    EXPECT_EQ(Saved(TowerManager::CurrentTierKey), 2);
    EXPECT_EQ(SavedList(), (List{{4, Ground(0)}, {1, 0}}));

    // Two tier-1 towers merging below the highest tier leave the tiers alone.
    towers->BuyTower();
    TowerController& bought = *towers->ActiveTowers().back();
    ASSERT_EQ(bought.Tier(), 2);
    // The towers differ: the bought one has the current tier, 2, and slot 0 holds tier 1. The
    // result is the primary's tier plus one, 1 + 1 = 2.
    towers->MergeTowers(TowerOn(0), bought);
    EXPECT_EQ(TowerOn(0).Tier(), 2);
    EXPECT_EQ(towers->MaxUnlockedTier(), 4);
    EXPECT_EQ(towers->CurrentTier(), 2);
}

TEST_F(TowerManagerTest, ThrowingATowerAwayRewritesTheRestInOrderAndItsObjectIsReused) {
    // Opens the third ground slot as well, because the board must hold five towers at the end. The
    // slot states have to be set before StartTowers.
    groundStarts = {SlotState::Free, SlotState::Free, SlotState::Free};
    SaveTowers({{1, Ground(0)}, {2, Ground(1)}, {3, 0}});
    StartTowers();
    TowerController& middle = TowerOn(Ground(1));
    // The manager is handed a tower whose slot is already empty; the three buys below need that
    // slot.
    Slot(Ground(1)).ClearTower();
    const double before = money->ExactValue();
    towers->TrashTower(middle);
    EXPECT_EQ(money->ExactValue(), before) << "no refund";
    EXPECT_EQ(SavedList(), (List{{1, Ground(0)}, {3, 0}}));
    // Entry 2 still holds tier 3 from before, though the list now has two entries. The default of
    // -1 tells a kept entry from a missing one.
    EXPECT_EQ(runtime.Prefs().GetInt(TowerManager::TierKey(2), -1), 3)
        << "entries past the count stay";

    // The pool is first in first out: the thrown tower waits behind the two never used.
    towers->BuyTower();
    towers->BuyTower();
    // Of the five pooled objects the saved towers used three, so this third buy is the first to
    // reach the thrown one.
    towers->BuyTower();
    EXPECT_EQ(towers->ActiveTowers().back(), &middle);
    EXPECT_EQ(towers->ActiveTowers().size(), 5u);
}

TEST_F(TowerManagerTest, BuyingWithoutBoxesPutsTheCurrentTierIntoTheFreeSlotUntilTheBoardIsFull) {
    runtime.Prefs().SetInt(TowerManager::CurrentTierKey, 2);
    StartTowers();
    std::vector<TowerController*> added;
    engine::ScopedConnection connection = TowerManager::OnTowerAdded.Subscribe(
        [&](TowerController* tower) { added.push_back(tower); });
    SlotController* free = slots->FreeTowerSlot();
    ASSERT_NE(free, nullptr);

    towers->BuyTower();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->Tier(), 2);
    EXPECT_EQ(added[0]->Slot(), free);
    EXPECT_EQ(free->Tower(), added[0]);
    EXPECT_EQ(SavedList(), (List{{2, free->ID()}}));
    EXPECT_EQ(towers->DropCount(), 0);

    // Four open slots in all (the third ground slot is a locked plot).
    for (int i = 0; i < 5; ++i) {
        // One slot is taken already, so three of these buys succeed and the last two find the
        // board full.
        towers->BuyTower();
    }
    EXPECT_EQ(towers->ActiveTowers().size(), 4u);
    EXPECT_TRUE(runtime.GetLog().Contains("no free tower slot"));
}

TEST_F(TowerManagerTest, UnopenedBoxesAreCountedAsTheyFallAndOpeningOneFliesItsTowerToTheSlot) {
    StartTowers();
    std::vector<int> counts;
    engine::ScopedConnection connection =
        TowerManager::OnTowerDropCountChanged.Subscribe([&](int n) { counts.push_back(n); });
    // Two boxes start falling, bought or restored by the drop manager.
    Drops::DropManager::OnTowerDropSpawned.Raise(nullptr);
    Drops::DropManager::OnTowerDropSpawned.Raise(nullptr);
    EXPECT_EQ(towers->DropCount(), 2);

    engine::SceneObject& box = runtime.CreateObject("Box");
    box.GetTransform().SetPosition(engine::Vector2{3.0f, 3.0f});
    Drops::DropSettings dropSettings;
    dropSettings.itemToSlotDuration = 10.0f;
    SlotController* free = slots->FreeTowerSlot();
    towers->SpawnTowerFromDrop(box.GetTransform(), towers->GetTierStats(3), dropSettings);
    // The opened box leaves the count at once, not when its tower lands.
    EXPECT_EQ(towers->DropCount(), 1);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
    ASSERT_EQ(towers->ActiveTowers().size(), 1u);
    TowerController& tower = *towers->ActiveTowers().front();
    EXPECT_EQ(tower.Tier(), 3);
    // The slot is taken at once; the tower arrives later.
    EXPECT_EQ(free->Tower(), &tower);
    // A second box opened during the flight must not be given the same slot, so it has to stop
    // being free right away.
    EXPECT_NE(slots->FreeTowerSlot(), free);
    EXPECT_EQ(tower.State(), TowerState::Animating);
    Frames(16);
    EXPECT_NE(tower.State(), TowerState::Animating);
    EXPECT_EQ(tower.Slot(), free);
}

TEST_F(TowerManagerTest, ThePriceFollowsTheHighestWaveValueRoundedToFivesAndIsChargedOnEachBuy) {
    runtime.Prefs().SetString(WaveManager::MaxReachedValueKey, "41");
    // Has to exist before StartTowers, which works out and announces the first price from the
    // saved wave value.
    runtime.CreateObject("WaveManager")
        .AddComponent<WaveManager>(WaveManager::Settings{.enable = false}, balance, TimerSettings{})
        .Initialize();
    std::vector<double> prices;
    engine::ScopedConnection connection =
        TowerManager::OnTowerPriceChanged.Subscribe([&](double p) { prices.push_back(p); });
    StartTowers();
    // 41 x 3 = 123, to the nearest multiple of five.
    EXPECT_EQ(towers->TowerPrice(), 125.0);
    towers->BuyTower();
    EXPECT_EQ(money->ExactValue(), 875.0);
    // Announced once at the start and once after the buy, even though the value did not change.
    EXPECT_EQ(prices, (std::vector<double>{125.0, 125.0}));
}

TEST_F(TowerManagerTest, BuyingABoxWithoutADropManagerChargesNothingAndMakesNothing) {
    // Sends purchases through falling boxes, which need a drop manager; none is created in this
    // test.
    skipDrops = false;
    StartTowers();
    towers->BuyTower();
    EXPECT_TRUE(towers->ActiveTowers().empty());
    EXPECT_EQ(towers->DropCount(), 0);
    // The buy is given up before the money is taken, or the player would pay for nothing.
    EXPECT_EQ(money->ExactValue(), 1000.0);
    EXPECT_TRUE(runtime.GetLog().Contains("no drop manager"));
}

TEST_F(TowerManagerTest, WithTheDeveloperCheatsOnTowersAreBoughtStraightIntoASlot) {
    runtime.CreateObject("LoadManager")
        .AddComponent<LoadManager>(LoadManager::Settings{.cheatsEnabled = true})
        .Initialize();
    // Boxes stay on in the settings, so it is the cheats that lead to the direct purchase.
    skipDrops = false;
    StartTowers();
    SlotController* free = slots->FreeTowerSlot();
    towers->BuyTower();
    ASSERT_EQ(towers->ActiveTowers().size(), 1u);
    EXPECT_EQ(free->Tower(), towers->ActiveTowers().front());
    EXPECT_FALSE(runtime.GetLog().Contains("no drop manager"));
}

TEST_F(TowerManagerTest, DeveloperSwipesMoveTheHighestTierUpPastTheStepAndDownByOne) {
    StartTowers();
    towers->UpgradeButton();
    // At 3 the current tier is still 1, as the step down below shows, so it takes 4 to bring it to
    // 2.
    EXPECT_EQ(towers->MaxUnlockedTier(), 4);
    EXPECT_EQ(towers->CurrentTier(), 2);
    towers->DowngradeButton();
    EXPECT_EQ(towers->MaxUnlockedTier(), 3);
    EXPECT_EQ(towers->CurrentTier(), 1);
}

TEST_F(TowerManagerTest, PicturesClampToTheLastLookAndFitTheirFrameWithoutGrowing) {
    StartTowers();
    EXPECT_EQ(towers->GetTowerSprite(1), &pictures[0]);
    EXPECT_EQ(towers->GetTowerSprite(3), &pictures[2]);
    EXPECT_EQ(towers->GetTowerSprite(9), &pictures[2]);

    struct Fit {
        engine::Vector2 pixels;
        float scale;
    };
    engine::Transform& target = runtime.CreateObject("Picture").GetTransform();
    // The sides are compared with the frame and the smaller ratio wins, capped at 1: 100 by 300
    // gives 200/300, and 100 by 100 stays at 1 rather than 2.
    for (Fit fit : {Fit{{400.0f, 200.0f}, 0.5f}, Fit{{100.0f, 300.0f}, 2.0f / 3.0f},
                    Fit{{100.0f, 100.0f}, 1.0f}, Fit{{800.0f, 800.0f}, 0.25f}}) {
        target.SetLocalScale({3.0f, 3.0f, 3.0f});
        TowerManager::SetTierScale(target, Picture("p", fit.pixels.x, fit.pixels.y),
                                   {200.0f, 200.0f});
        EXPECT_NEAR(target.LocalScale().x, fit.scale, 1e-6f) << fit.pixels.x;
        EXPECT_NEAR(target.LocalScale().y, fit.scale, 1e-6f) << fit.pixels.x;
    }
}

TEST_F(TowerManagerTest, PickUpPermissionIsSetOnEveryTowerOnTheBoard) {
    // One tower on the ground and one in a UI slot, so the call has to reach both kinds.
    SaveTowers({{1, Ground(0)}, {1, 0}});
    StartTowers();
    towers->SetCanBePickedUpOnAll(false);
    for (TowerController* tower : towers->ActiveTowers()) {
        EXPECT_FALSE(tower->Dragger().CanBePickedUp());
    }
    towers->SetCanBePickedUpOnAll(true);
    for (TowerController* tower : towers->ActiveTowers()) {
        EXPECT_TRUE(tower->Dragger().CanBePickedUp());
    }
}

}  // namespace
