#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DropGame.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Transform.h"
#include "game/Coins/MoneyManager.h"
#include "game/Drops/DropManager.h"
#include "game/Drops/DropSettings.h"
#include "game/Drops/DropType.h"
#include "game/Powerups/PowerupController.h"
#include "game/Powerups/PowerupManager.h"
#include "game/Systems/Onboarding/OnboardingManager.h"
#include "game/Systems/PathManager.h"
#include "game/Tower/TowerManager.h"
#include "game/Tower/TowerStats.h"
#include "game/UI/Popup.h"
#include "game/UI/UIManager.h"
#include "tests/support/TempDir.h"

namespace {

using Drops::DropController;
using Drops::DropType;
using Powerups::PowerupType;

// What a box holds, as the saved list writes it.
struct Entry {
    DropType type;
    int data;
    bool operator==(const Entry&) const = default;
};

std::map<std::string, int> SavedList(const std::vector<Entry>& entries) {
    std::map<std::string, int> saved{
        {Drops::DropManager::CountKey, static_cast<int>(entries.size())}};
    for (size_t i = 0; i < entries.size(); ++i) {
        saved[Drops::DropManager::TypeKey(i)] = static_cast<int>(entries[i].type);
        saved[Drops::DropManager::DataKey(i)] = entries[i].data;
    }
    return saved;
}

std::vector<Entry> ReadSavedList(engine::PreferenceStore& prefs) {
    std::vector<Entry> entries;
    const int count = prefs.GetInt(Drops::DropManager::CountKey, 0);
    for (int i = 0; i < count; ++i) {
        entries.push_back({static_cast<DropType>(prefs.GetInt(Drops::DropManager::TypeKey(i), -1)),
                           prefs.GetInt(Drops::DropManager::DataKey(i), -1)});
    }
    return entries;
}

std::vector<Entry> Contents(const Drops::DropManager& drops) {
    std::vector<Entry> entries;
    for (const DropController* drop : drops.ActiveDrops()) {
        entries.push_back({drop->Type(), drop->SavedData()});
    }
    return entries;
}

constexpr int kFreeze = static_cast<int>(PowerupType::Freeze);
constexpr int kPoison = static_cast<int>(PowerupType::Poison);

// Records the spawn events in the order they come, tower boxes as their tier, powerup boxes as
// minus their powerup.
struct SpawnLog {
    std::vector<int> spawned;
    engine::ScopedConnection tower = Drops::DropManager::OnTowerDropSpawned.Subscribe(
        [this](DropController* drop) { spawned.push_back(drop->GetTowerStats()->tier); });
    engine::ScopedConnection powerup =
        Drops::DropManager::OnPowerupDropSpawned.Subscribe([this](DropController* drop) {
            spawned.push_back(-static_cast<int>(drop->GetPowerupType()));
        });
};

}  // namespace

TEST(DropSceneTest, ANewGameRestoresNoBoxAndKeepsThePoolIdle) {
    DropGame game;
    SpawnLog log;
    game.Step(3);
    Drops::DropManager& drops = game.Drops();
    EXPECT_TRUE(drops.ActiveDrops().empty());
    EXPECT_TRUE(log.spawned.empty());
    EXPECT_FALSE(game.Prefs().HasKey(Drops::DropManager::CountKey));
    // One box per board slot and per kind of boxed powerup, every one idle and hidden.
    EXPECT_EQ(drops.PoolSize(),
              game.Slots().SlotCount() + Powerups::PowerupManager::Instance()->AllPowerupsCount());
    EXPECT_EQ(drops.IdleCount(), drops.PoolSize());
    EXPECT_EQ(game.Towers().DropCount(), 0);
}

// The saved boxes come back in their order, each falling from above the screen with its own
// spawn event, and the list is saved as it was.
TEST(DropSceneTest, SavedBoxesFallAgainInOrderFromAboveTheScreen) {
    const std::vector<Entry> saved{{DropType::Tower, 3}, {DropType::Powerup, kFreeze}};
    DropGame game(SavedList(saved));
    SpawnLog log;
    game.Step();

    Drops::DropManager& drops = game.Drops();
    EXPECT_EQ(Contents(drops), saved);
    EXPECT_EQ(log.spawned, (std::vector<int>{3, -kFreeze}));
    EXPECT_EQ(ReadSavedList(game.Prefs()), saved);
    EXPECT_EQ(drops.ActiveDrops()[0]->GetTowerStats(), &game.Towers().GetTierStats(3));

    const engine::Camera& camera = *engine::Camera::Main();
    const float screenTop =
        camera.ScreenToWorldPoint({0.0f, static_cast<float>(camera.PixelHeight()), 0.0f}).y;
    for (const DropController* drop : drops.ActiveDrops()) {
        EXPECT_TRUE(drop->IsFalling());
        EXPECT_TRUE(drop->IsClickable());
        // One frame of the fall has passed since it started above the top edge.
        EXPECT_GT(drop->GetTransform().Position().y,
                  screenTop + game.Content().drops.startYOffset - 0.1f);
    }
}

// Saved data that play never writes is skipped with one line each and the rest comes back;
// the list is rewritten as it now stands.
TEST(DropSceneTest, DamagedSavedBoxesAreSkippedAndTheRestRestored) {
    const std::vector<Entry> saved{{DropType::Tower, 0},
                                   {DropType::Powerup, kPoison},
                                   {static_cast<DropType>(7), 1},
                                   {DropType::Powerup, static_cast<int>(PowerupType::Deflect)},
                                   {DropType::Tower, 2}};
    DropGame game(SavedList(saved));
    game.Step();
    const std::vector<Entry> kept{{DropType::Powerup, kPoison}, {DropType::Tower, 2}};
    EXPECT_EQ(Contents(game.Drops()), kept);
    EXPECT_EQ(ReadSavedList(game.Prefs()), kept);
    EXPECT_EQ(game.Towers().DropCount(), 1);
}

// A count beyond the pool (a damaged save) restores what the pool holds, says so once and
// rewrites the list as it now stands.
TEST(DropSceneTest, ASavedCountBeyondThePoolFillsThePoolAndStops) {
    std::map<std::string, int> saved =
        SavedList(std::vector<Entry>(100, {DropType::Powerup, kPoison}));
    saved[Drops::DropManager::CountKey] = 1'000'000;
    DropGame game(saved);
    game.Step();
    Drops::DropManager& drops = game.Drops();
    EXPECT_EQ(static_cast<int>(drops.ActiveDrops().size()), drops.PoolSize());
    EXPECT_EQ(drops.IdleCount(), 0);
    EXPECT_EQ(game.Prefs().GetInt(Drops::DropManager::CountKey), drops.PoolSize());
    int told = 0;
    for (const auto& line : game.Runtime().GetLog().Lines()) {
        told += line.text.find("more than the") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(told, 1);
}

// The player's way: a bought tower comes in a box that is saved at once; a tap on the landed box
// sends the tower to the free slot and the roster's pending count back to zero.
TEST(DropSceneTest, ABoughtTowerArrivesInABoxAndATapPutsItOnTheBoard) {
    DropGame game;
    game.Step();
    Coins::MoneyManager::Instance()->AddValue(1e6);
    SpawnLog log;
    game.Towers().BuyTower();
    ASSERT_EQ(game.Drops().ActiveDrops().size(), 1u);
    DropController& drop = *game.Drops().ActiveDrops().front();
    EXPECT_EQ(log.spawned, std::vector<int>{game.Towers().CurrentTier()});
    EXPECT_EQ(ReadSavedList(game.Prefs()),
              (std::vector<Entry>{{DropType::Tower, game.Towers().CurrentTier()}}));
    EXPECT_EQ(game.Towers().DropCount(), 1);

    ASSERT_TRUE(game.LandAndSpreadOut());
    SlotController* slot = game.Slots().FreeTowerSlot();
    game.TapBox(drop);
    ASSERT_EQ(game.Towers().ActiveTowers().size(), 1u);
    TowerController& tower = *game.Towers().ActiveTowers().front();
    EXPECT_EQ(game.Towers().DropCount(), 0);
    EXPECT_EQ(game.Prefs().GetInt(Drops::DropManager::CountKey, -1), 0);
    ASSERT_TRUE(
        game.StepUntil([&] { return tower.Slot() == slot && !drop.Object().ActiveSelf(); }));
    EXPECT_EQ(game.Drops().IdleCount(), game.Drops().PoolSize());
}

// A tap on a falling box opens it where it is: its tower flies to a slot, and neither the
// landing sound nor the landing event ever come.
TEST(DropSceneTest, ATapInMidAirOpensTheBoxWithoutALanding) {
    DropGame game;
    game.Step();
    DropController& drop = *game.Drops().DropTower(game.Towers().GetTierStats(1));
    int landings = 0;
    engine::ScopedConnection landed = drop.OnLandedEvent.Subscribe([&] { ++landings; });
    // Until the box is well inside the screen.
    const engine::Vector3 target = drop.GetTransform().Position();
    ASSERT_TRUE(game.StepUntil([&] { return drop.GetTransform().Position().y < target.y - 6.0f; }));
    ASSERT_TRUE(drop.IsFalling());
    EXPECT_EQ(game.Towers().DropCount(), 1);

    game.TapBox(drop);
    EXPECT_FALSE(drop.IsClickable());
    EXPECT_FALSE(drop.IsFalling());
    EXPECT_EQ(game.Towers().DropCount(), 0);
    ASSERT_EQ(game.Towers().ActiveTowers().size(), 1u);
    const float openedAt = drop.GetTransform().Position().y;
    EXPECT_FALSE(game.SoundsWithin("BoxLand", 5 * 60));
    EXPECT_EQ(landings, 0);
    EXPECT_FALSE(drop.Object().ActiveSelf());
    EXPECT_EQ(drop.GetTransform().Position().y, openedAt);
    EXPECT_NE(game.Towers().ActiveTowers().front()->Slot(), nullptr);
}

// With the panel full, a tower box still opens into a free ground slot, while a powerup box,
// which needs a panel slot, shows the board-full popup, sounds the refusal and stays; with no
// place at all a tower box is refused too.
TEST(DropSceneTest, AFullBoardRefusesTheBoxesThatNeedIt) {
    struct Case {
        const char* name;
        DropType type;
        int freeGround;
        bool opens;
    };
    for (const Case& c :
         std::vector<Case>{{"tower, one ground slot", DropType::Tower, 1, true},
                           {"powerup, one ground slot", DropType::Powerup, 1, false},
                           {"tower, no slot", DropType::Tower, 0, false}}) {
        SCOPED_TRACE(c.name);
        DropGame game;
        game.Step();
        game.FillBoard(c.freeGround);
        DropController& drop = c.type == DropType::Tower
                                   ? *game.Drops().DropTower(game.Towers().GetTierStats(1))
                                   : *game.Drops().DropPowerup(PowerupType::Poison);
        ASSERT_TRUE(game.LandAndSpreadOut());
        Popup& popup = *UIManager::Instance()->GetPopup();
        ASSERT_FALSE(popup.IsWaiting());

        game.TapBox(drop);
        EXPECT_EQ(drop.IsClickable(), !c.opens);
        EXPECT_EQ(popup.IsWaiting(), !c.opens);
        EXPECT_EQ(DropGame::IsSounding("Error"), !c.opens);
        EXPECT_EQ(game.Towers().ActiveTowers().size(), c.opens ? 1u : 0u);
    }
}

// While taps are switched off (as the onboarding does) a tap shows and opens nothing; switched
// on again, the same tap opens the box.
TEST(DropSceneTest, TapsAreIgnoredWhileTheBoxesAreSwitchedOff) {
    DropGame game;
    game.Step();
    DropController& drop = *game.Drops().DropPowerup(PowerupType::Freeze);
    ASSERT_TRUE(game.LandAndSpreadOut());
    int opened = 0;
    engine::ScopedConnection handOver = Powerups::PowerupManager::OnPowerupAdded.Subscribe(
        [&](Powerups::PowerupController* powerup) {
            ++opened;
            EXPECT_EQ(powerup->Type(), PowerupType::Freeze);
        });

    game.Drops().SetInteractableOnAll(false);
    game.TapBox(drop);
    EXPECT_TRUE(drop.IsClickable());
    EXPECT_FALSE(UIManager::Instance()->GetPopup()->IsWaiting());
    EXPECT_EQ(opened, 0);

    game.Drops().SetInteractableOnAll(true);
    game.TapBox(drop);
    EXPECT_FALSE(drop.IsClickable());
    EXPECT_EQ(opened, 1);
}

// An opened box leaves the saved list in the frame it opens, the frame its tower is saved in its
// slot, so a game closed during the despawn wait brings back neither the box nor a second
// tower; it goes back to the pool only when the wait is over.
TEST(DropSceneTest, AnOpenedBoxLeavesTheSavedListAtOnceAndThePoolAfterItsWait) {
    const std::vector<Entry> saved{
        {DropType::Powerup, kPoison}, {DropType::Tower, 2}, {DropType::Powerup, kFreeze}};
    DropGame game(SavedList(saved));
    game.Step();
    DropController& tower = *game.Drops().ActiveDrops()[1];
    ASSERT_TRUE(game.LandAndSpreadOut());
    game.TapBox(tower);
    ASSERT_FALSE(tower.IsClickable());
    const std::vector<Entry> left{{DropType::Powerup, kPoison}, {DropType::Powerup, kFreeze}};
    EXPECT_EQ(ReadSavedList(game.Prefs()), left);
    EXPECT_EQ(game.Prefs().GetInt(TowerManager::CountKey), 1);

    const float wait = game.Content().drops.despawnWaitTime;
    game.Step(static_cast<int>(wait / DropGame::kFrame) - 3);
    EXPECT_EQ(game.Drops().ActiveDrops().size(), 3u);
    EXPECT_EQ(game.Drops().IdleCount(), game.Drops().PoolSize() - 3);
    game.Step(5);
    EXPECT_EQ(Contents(game.Drops()), left);
    EXPECT_EQ(ReadSavedList(game.Prefs()), left);
    EXPECT_EQ(game.Drops().IdleCount(), game.Drops().PoolSize() - 2);
}

// Boxes that lie on top of each other: the tap opens the one lowest on the board.
TEST(DropSceneTest, ATapOnStackedBoxesOpensTheLowestOne) {
    DropGame game;
    game.Step();
    TowerManager& towers = game.Towers();
    DropController& upper = *game.Drops().DropTower(towers.GetTierStats(1));
    DropController& lower = *game.Drops().DropTower(towers.GetTierStats(2));
    DropController& higher = *game.Drops().DropTower(towers.GetTierStats(3));
    ASSERT_TRUE(game.StepUntil(
        [&] { return !upper.IsFalling() && !lower.IsFalling() && !higher.IsFalling(); }));
    // `lower` is created second, so the event system's pick alone would not find it.
    const engine::Vector3 at{0.5f, -1.0f, 0.0f};
    higher.GetTransform().SetPosition(at + engine::Vector3{0.1f, 0.5f, 0.0f});
    upper.GetTransform().SetPosition(at + engine::Vector3{-0.1f, 0.25f, 0.0f});
    lower.GetTransform().SetPosition(at);
    game.Step();

    game.Tap(at.XY() + engine::Vector2{0.0f, 0.7f});
    EXPECT_FALSE(lower.IsClickable());
    EXPECT_TRUE(upper.IsClickable());
    EXPECT_TRUE(higher.IsClickable());
    ASSERT_EQ(towers.ActiveTowers().size(), 1u);
    EXPECT_EQ(towers.ActiveTowers().front()->Tier(), 2);
}

// The roster's count of unopened tower boxes is not kept under Drops::DropManager::CountKey (which
// counts boxes of both kinds): after a restart it equals the tower boxes that came back, with
// powerup boxes mixed in; a box opened just before the game closed comes back once, as its tower.
TEST(DropSceneTest, AfterARestartTheRosterCountsOnlyTheUnopenedTowerBoxes) {
    TempDir folder("tierfall-drops");
    const std::filesystem::path saveFile = folder.Path() / "prefs.sqlite3";
    {
        DropGame game(DropGame::SaveFile{saveFile});
        game.Step();
        game.Drops().DropPowerup(PowerupType::Poison);
        DropController& opened = *game.Drops().DropTower(game.Towers().GetTierStats(1));
        game.Drops().DropTower(game.Towers().GetTierStats(2));
        game.Drops().DropPowerup(PowerupType::AreaDamage);
        game.Drops().DropTower(game.Towers().GetTierStats(1));
        ASSERT_EQ(game.Towers().DropCount(), 3);
        ASSERT_TRUE(game.LandAndSpreadOut());
        game.TapBox(opened);
        // Closed during the despawn wait, with the tower still in flight to its slot.
        game.Step(2);
        ASSERT_EQ(game.Towers().DropCount(), 2);
    }
    DropGame restarted(DropGame::SaveFile{saveFile});
    SpawnLog log;
    restarted.Step();
    EXPECT_EQ(log.spawned,
              (std::vector<int>{-kPoison, 2, -static_cast<int>(PowerupType::AreaDamage), 1}));
    EXPECT_EQ(restarted.Prefs().GetInt(Drops::DropManager::CountKey), 4);
    EXPECT_EQ(restarted.Towers().DropCount(), 2);
    ASSERT_EQ(restarted.Towers().ActiveTowers().size(), 1u);
    EXPECT_EQ(restarted.Towers().ActiveTowers().front()->Tier(), 1);
}

// While a lesson runs, every box lands at the onboarding point's distance along the road, only
// its side offset varying; outside a lesson they spread between the drop markers.
TEST(DropSceneTest, DuringALessonEveryBoxLandsAtTheOnboardingDistance) {
    for (const bool lesson : {true, false}) {
        DropGame game;
        game.Step();
        if (lesson) {
            OnboardingManager::ExpectPowerup();
        }
        const Drops::DropSettings& settings = game.Content().drops;
        const engine::PolylinePath& path = PathManager::Path();
        const float distance = PathManager::DropOnboardingDistance();
        const engine::Vector2 point = path.PointAt(distance);
        const engine::Vector2 normal = path.NormalAt(distance);
        std::vector<float> offsets;
        float farthest = 0.0f;
        for (int i = 0; i < 4; ++i) {
            DropController* drop = game.Drops().DropTower(game.Towers().GetTierStats(1));
            ASSERT_NE(drop, nullptr);
            ASSERT_TRUE(game.StepUntilLanded(*drop));
            const engine::Vector2 away =
                drop->GetTransform().Position().XY() - settings.depthOffset.XY() - point;
            farthest = std::max(farthest, away.Length());
            if (lesson) {
                // Straight out from the road at that distance, within the spread.
                EXPECT_NEAR(away.x * normal.y - away.y * normal.x, 0.0f, 1e-3f);
                EXPECT_LE(std::abs(away.x * normal.x + away.y * normal.y),
                          settings.offsetRange + 1e-3f);
                offsets.push_back(away.x * normal.x + away.y * normal.y);
            }
        }
        if (lesson) {
            EXPECT_NE(offsets.front(), offsets.back());
        } else {
            EXPECT_GT(farthest, settings.offsetRange);
        }
    }
}
