#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DropGame.h"
#include "engine/scene/Transform.h"
#include "game/Drops/DropManager.h"
#include "game/Drops/DropSettings.h"
#include "game/Powerups/PowerupAnimator.h"
#include "game/Powerups/PowerupController.h"
#include "game/Powerups/PowerupDragger.h"
#include "game/Powerups/PowerupManager.h"
#include "game/Powerups/PowerupSettings.h"
#include "game/Systems/Onboarding/OnboardingManager.h"
#include "game/Systems/PathManager.h"
#include "game/Systems/WaveManager.h"
#include "game/Tower/TowerManager.h"
#include "game/Tower/TowerShooting.h"
#include "game/UI/Views/ViewManager.h"
#include "tests/support/TempDir.h"

namespace {

using Powerups::PowerupAnimator;
using Powerups::PowerupController;
using Powerups::PowerupManager;
using Powerups::PowerupType;
using Graphic = Powerups::PowerupAnimator::Graphic;

constexpr int kPoison = static_cast<int>(PowerupType::Poison);
constexpr int kFreeze = static_cast<int>(PowerupType::Freeze);
constexpr int kArea = static_cast<int>(PowerupType::AreaDamage);

// The unlock list of these tests: the first powerup at wave 3, then two more.
void TestList(GameContent& content) {
    content.powerupBalance.powerupList = {
        {3, PowerupType::Poison}, {5, PowerupType::Freeze}, {7, PowerupType::AreaDamage}};
}

PowerupManager& Roster() {
    return *PowerupManager::Instance();
}

// A wave starts with the best wave reached at `maxWave` (the loop's jump raises it, never
// lowers it).
void StartWave(int maxWave) {
    WaveManager& waves = *WaveManager::Instance();
    if (waves.MaxReachedWave() < maxWave) {
        waves.SkipToWaveButton(maxWave);
    }
    WaveManager::OnWaveStarted.Raise();
}

// The powerups of the unopened boxes, in order.
std::vector<int> BoxedPowerups(const Drops::DropManager& drops) {
    std::vector<int> boxed;
    for (const Drops::DropController* drop : drops.ActiveDrops()) {
        if (drop->IsClickable() && drop->Type() == Drops::DropType::Powerup) {
            boxed.push_back(static_cast<int>(drop->GetPowerupType()));
        }
    }
    return boxed;
}

// The saved powerups as (type, slot) pairs.
std::vector<std::pair<int, int>> SavedPowerups(engine::PreferenceStore& prefs) {
    std::vector<std::pair<int, int>> saved;
    const int count = prefs.GetInt(Powerups::PowerupManager::CountKey, 0);
    for (int i = 0; i < count; ++i) {
        saved.emplace_back(prefs.GetInt(Powerups::PowerupManager::TypeKey(i), -1),
                           prefs.GetInt(Powerups::PowerupManager::SlotKey(i), -1));
    }
    return saved;
}

// The IDs of the ground slots open at the start of a new game of the shipped board, in order
// (a game of its own, built and gone before the test's game: one runtime at a time).
std::vector<int> FreeGroundSlots() {
    DropGame probe;
    std::vector<int> free;
    for (SlotController* slot : probe.Slots().ActiveSlots()) {
        if (slot->Type() == SlotType::Sprite2D && slot->State() == SlotState::Free) {
            free.push_back(slot->ID());
        }
    }
    return free;
}

// Opens the box at once and lets its powerup fly to the panel.
PowerupController& OpenAndArrive(DropGame& game, Drops::DropController& drop) {
    PowerupController* added = nullptr;
    engine::ScopedConnection listen =
        PowerupManager::OnPowerupAdded.Subscribe([&](PowerupController* p) { added = p; });
    drop.OnClickConfirmed();
    EXPECT_NE(added, nullptr);
    EXPECT_TRUE(
        game.StepUntil([&] { return added->State() == PowerupController::PowerupState::Idle; }));
    game.Step();
    return *added;
}

// A powerup of the kind, out of a box, in the first free panel slot.
PowerupController& PowerupInPanel(DropGame& game, PowerupType type) {
    return OpenAndArrive(game, *game.Drops().DropPowerup(type));
}

}  // namespace

TEST(PowerupSceneTest, ANewGameRestoresNothingAndHasOnePowerupPerEntry) {
    DropGame game(TestList);
    game.Step(2);
    EXPECT_TRUE(Roster().ActivePowerups().empty());
    EXPECT_EQ(Roster().AllPowerupsCount(), 3);
    EXPECT_EQ(Roster().IdleCount(), 3);
    EXPECT_EQ(Roster().PowerupWave(), 1);
    EXPECT_FALSE(Roster().FirstPowerupDropped());
    EXPECT_FALSE(game.Prefs().HasKey(Powerups::PowerupManager::CountKey));
    EXPECT_FALSE(OnboardingManager::IsActive());
}

// Each entry drops at the first start of its wave only: a wave started again unlocks nothing
// twice, and an entry whose wave is jumped over never drops. The first powerup starts the lesson.
TEST(PowerupSceneTest, EachEntryDropsOnceAtTheFirstStartOfItsWave) {
    DropGame game(TestList);
    game.Step();
    StartWave(2);
    EXPECT_TRUE(BoxedPowerups(game.Drops()).empty());
    EXPECT_EQ(game.Prefs().GetInt(Powerups::PowerupManager::WaveKey, 0), 3);

    StartWave(3);
    EXPECT_EQ(BoxedPowerups(game.Drops()), (std::vector<int>{kPoison}));
    EXPECT_TRUE(OnboardingManager::IsActive());
    EXPECT_EQ(game.Prefs().GetInt(Powerups::PowerupManager::FirstPowerupKey, 0), 1);
    EXPECT_EQ(game.Prefs().GetInt(Powerups::PowerupManager::WaveKey, 0), 4);
    // Wave 3 again after a failure: the best wave is still 3.
    StartWave(3);
    EXPECT_EQ(BoxedPowerups(game.Drops()).size(), 1u);

    StartWave(5);
    StartWave(5);
    EXPECT_EQ(BoxedPowerups(game.Drops()), (std::vector<int>{kPoison, kFreeze}));
    // A jump from 5 to 8 passes wave 7 without a start there.
    StartWave(8);
    EXPECT_EQ(BoxedPowerups(game.Drops()), (std::vector<int>{kPoison, kFreeze}));
    EXPECT_EQ(Roster().PowerupWave(), 9);
}

// With the panel full when the first powerup's wave starts, nothing drops; the first panel slot
// that frees brings the box at once, landing at the lesson's point. A waiting first powerup is
// not saved: after a restart the next wave start drops it.
TEST(PowerupSceneTest, TheFirstPowerupWaitsForAFreePanelSlot) {
    TempDir dir("tierfall-powerups");
    const DropGame::SaveFile file{dir.Path() / "prefs.sqlite3"};
    {
        DropGame game(TestList, file);
        game.Step();
        game.FillBoard(1);
        ASSERT_EQ(game.Slots().FreePowerupSlot(), nullptr);
        StartWave(3);
        EXPECT_TRUE(BoxedPowerups(game.Drops()).empty());
        EXPECT_TRUE(Roster().FirstPowerupScheduled());
        EXPECT_FALSE(OnboardingManager::IsActive());
        game.Step();
        EXPECT_EQ(game.Prefs().GetInt(Powerups::PowerupManager::FirstPowerupKey, 0), 0);
        EXPECT_EQ(game.Prefs().GetInt(Powerups::PowerupManager::WaveKey, 0), 4);
    }
    {
        DropGame game(TestList, file);
        game.Step();
        game.FillBoard(1);
        StartWave(4);
        EXPECT_TRUE(Roster().FirstPowerupScheduled());
        // Another ground slot freeing changes nothing; a panel slot does.
        game.Slots().GetController(0)->ChangeState(SlotState::Free);
        ASSERT_EQ(BoxedPowerups(game.Drops()), (std::vector<int>{kPoison}));
        EXPECT_FALSE(Roster().FirstPowerupScheduled());
        EXPECT_TRUE(OnboardingManager::IsActive());
        Drops::DropController& drop = *game.Drops().ActiveDrops().back();
        ASSERT_TRUE(game.StepUntilLanded(drop));
        const engine::Vector2 lessonPoint =
            PathManager::Path().PointAt(PathManager::DropOnboardingDistance());
        const engine::Vector2 landed =
            drop.GetTransform().Position().XY() - game.Content().drops.depthOffset.XY();
        EXPECT_LE((landed - lessonPoint).Length(), game.Content().drops.offsetRange + 1e-3f);
    }
}

// An opened box: the powerup shows up at the box and flies to the first free panel slot, which
// is taken and saved in that very frame; it cannot be picked up until it has arrived.
TEST(PowerupSceneTest, AnOpenedBoxSendsItsPowerupToTheFirstFreePanelSlot) {
    DropGame game(TestList);
    game.Step();
    SlotController& first = *game.Slots().FreePowerupSlot();
    Drops::DropController& drop = *game.Drops().DropPowerup(PowerupType::Freeze);
    game.Step(10);
    PowerupController* added = nullptr;
    SlotController* arrived = nullptr;
    engine::ScopedConnection listen =
        PowerupManager::OnPowerupAdded.Subscribe([&](PowerupController* p) { added = p; });
    drop.OnClickConfirmed();
    ASSERT_NE(added, nullptr);
    engine::ScopedConnection arrival =
        added->Animator()->OnMovedToSlot.Subscribe([&](SlotController* s) { arrived = s; });
    EXPECT_EQ(added->Type(), PowerupType::Freeze);
    EXPECT_EQ(added->GetTransform().Position(), drop.GetParts().itemPoint->Position());
    EXPECT_EQ(first.Powerup(), added);
    EXPECT_EQ(first.State(), SlotState::Occupied);
    EXPECT_EQ(SavedPowerups(game.Prefs()),
              (std::vector<std::pair<int, int>>{{kFreeze, first.ID()}}));
    EXPECT_EQ(game.Prefs().GetInt(Drops::DropManager::CountKey, -1), 0);
    EXPECT_EQ(added->State(), PowerupController::PowerupState::Animating);
    EXPECT_FALSE(added->TouchCollider()->Enabled());
    EXPECT_FALSE(added->Dragger()->BeginDrag());

    ASSERT_TRUE(game.StepUntil([&] { return arrived != nullptr; }));
    EXPECT_EQ(arrived, &first);
    EXPECT_EQ(added->State(), PowerupController::PowerupState::Idle);
    EXPECT_TRUE(added->TouchCollider()->Enabled());
    const engine::Vector3 onSlot =
        PowerupAnimator::GetSlotPositionWithOffset(first, game.Content().powerupSettings);
    EXPECT_NEAR((added->GetTransform().Position() - onSlot).Length(), 0.0f, 1e-3f);
    EXPECT_EQ(added->Animator()->ShownGraphic(), Graphic::Icon);
}

// Dragged onto a tower's slot the powerup goes under the tower: its bullets carry it and the
// glow shows while the tower stands still. The powerup belongs to the slot: the tower dragged
// away leaves it behind as a plain mark and carries none; back on the slot it carries it again.
TEST(PowerupSceneTest, APowerupUnderATowerPowersItsBulletsAndStaysWithTheSlot) {
    const std::vector<int> ground = FreeGroundSlots();
    ASSERT_GE(ground.size(), 2u);
    const int towerSlot = ground[0];
    const int otherSlot = ground[1];
    DropGame game(TestList, {{TowerManager::CountKey, 1},
                             {TowerManager::TierKey(0), 2},
                             {TowerManager::SlotKey(0), towerSlot}});
    game.Step(3);
    PowerupController& powerup = PowerupInPanel(game, PowerupType::Poison);
    SlotController& slot = *game.Slots().GetController(towerSlot);
    TowerController& tower = *slot.Tower();

    game.Drag(powerup.Slot()->Position(), slot.Position());
    game.Step(30);
    EXPECT_EQ(powerup.Slot(), &slot);
    EXPECT_EQ(slot.Powerup(), &powerup);
    EXPECT_EQ(tower.Shooting().Powerup(), PowerupType::Poison);
    EXPECT_EQ(powerup.Animator()->ShownGraphic(), Graphic::Glow);
    EXPECT_EQ(SavedPowerups(game.Prefs()),
              (std::vector<std::pair<int, int>>{{kPoison, towerSlot}}));
    EXPECT_EQ(Roster().PowerupsPlaced(), 1);
    // Under a tower it cannot be picked up: a press there takes the tower.
    EXPECT_FALSE(powerup.Dragger()->BeginDrag());

    SlotController& other = *game.Slots().GetController(otherSlot);
    game.Drag(slot.Position(), other.Position(), false);
    EXPECT_EQ(powerup.Animator()->ShownGraphic(), Graphic::Plot);
    EXPECT_EQ(tower.Shooting().Powerup(), PowerupType::None);
    game.Release(other.Position());
    game.Step(30);
    EXPECT_EQ(tower.Slot(), &other);
    EXPECT_EQ(powerup.Slot(), &slot);
    EXPECT_EQ(powerup.Animator()->ShownGraphic(), Graphic::Plot);
    EXPECT_EQ(tower.Shooting().Powerup(), PowerupType::None);

    game.Drag(other.Position(), slot.Position());
    game.Step(30);
    EXPECT_EQ(tower.Slot(), &slot);
    EXPECT_EQ(tower.Shooting().Powerup(), PowerupType::Poison);
    EXPECT_EQ(powerup.Animator()->ShownGraphic(), Graphic::Glow);
}

// Left on a pad by the tower that stood on it, a powerup is picked up from there by a press on
// it (the pad under it is drawn below it, so the press is the powerup's) and taken under a tower.
TEST(PowerupSceneTest, APowerupLeftOnAnEmptyPadIsPickedUpFromIt) {
    const std::vector<int> ground = FreeGroundSlots();
    ASSERT_GE(ground.size(), 2u);
    DropGame game(TestList, {{TowerManager::CountKey, 1},
                             {TowerManager::TierKey(0), 2},
                             {TowerManager::SlotKey(0), ground[0]}});
    game.Step(3);
    PowerupController& powerup = PowerupInPanel(game, PowerupType::Freeze);
    SlotController& pad = *game.Slots().GetController(ground[0]);
    SlotController& other = *game.Slots().GetController(ground[1]);
    TowerController& tower = *pad.Tower();
    game.Drag(powerup.Slot()->Position(), pad.Position());
    game.Step(30);
    game.Drag(pad.Position(), other.Position());
    game.Step(30);
    ASSERT_EQ(tower.Slot(), &other);
    ASSERT_EQ(powerup.Slot(), &pad);

    game.Drag(pad.Position(), other.Position());
    game.Step(30);
    EXPECT_EQ(powerup.Slot(), &other);
    EXPECT_EQ(pad.Powerup(), nullptr);
    EXPECT_EQ(tower.Shooting().Powerup(), PowerupType::Freeze);
    EXPECT_EQ(SavedPowerups(game.Prefs()),
              (std::vector<std::pair<int, int>>{{kFreeze, other.ID()}}));
}

// Powerup A dropped on the panel slot of powerup B: they change places, both saved.
TEST(PowerupSceneTest, APowerupDroppedOnAnotherSwapsWithIt) {
    DropGame game(TestList);
    game.Step();
    PowerupController& a = PowerupInPanel(game, PowerupType::Poison);
    PowerupController& b = PowerupInPanel(game, PowerupType::Freeze);
    SlotController* slotA = a.Slot();
    SlotController* slotB = b.Slot();
    ASSERT_NE(slotA, slotB);

    game.Drag(slotA->Position(), slotB->Position());
    game.Step(30);
    EXPECT_EQ(a.Slot(), slotB);
    EXPECT_EQ(b.Slot(), slotA);
    EXPECT_EQ(slotA->Powerup(), &b);
    EXPECT_EQ(slotB->Powerup(), &a);
    const engine::Vector3 bHome =
        PowerupAnimator::GetSlotPositionWithOffset(*slotA, game.Content().powerupSettings);
    EXPECT_NEAR((b.GetTransform().Position() - bHome).Length(), 0.0f, 1e-3f);
    EXPECT_EQ(SavedPowerups(game.Prefs()),
              (std::vector<std::pair<int, int>>{{kPoison, slotB->ID()}, {kFreeze, slotA->ID()}}));
}

// Let go far from every slot, a powerup goes back to its own, with the snap sound; opening a
// view over the board during a drag ends it the same way.
TEST(PowerupSceneTest, ReleasedAwayFromTheSlotsOrInterruptedByAViewItGoesBack) {
    DropGame game(TestList);
    game.Step();
    PowerupController& powerup = PowerupInPanel(game, PowerupType::AreaDamage);
    SlotController* home = powerup.Slot();
    const engine::Vector2 far{0.0f, 2.5f};
    ASSERT_GT((far - home->Position()).SqrLength(),
              game.Content().powerupSettings.snapSwapTolerance);

    game.Drag(home->Position(), far, false);
    EXPECT_EQ(powerup.Dragger()->State(), Powerups::PowerupDragger::DragState::Hovering);
    game.Release(far);
    EXPECT_TRUE(game.SoundsWithin("Snap", 2));
    game.Step(30);
    EXPECT_EQ(powerup.Slot(), home);
    const engine::Vector3 onSlot =
        PowerupAnimator::GetSlotPositionWithOffset(*home, game.Content().powerupSettings);
    EXPECT_NEAR((powerup.GetTransform().Position() - onSlot).Length(), 0.0f, 1e-3f);
    EXPECT_EQ(powerup.State(), PowerupController::PowerupState::Idle);

    game.Drag(home->Position(), far, false);
    ASSERT_EQ(powerup.State(), PowerupController::PowerupState::Dragging);
    ViewManager::Instance()->Open(ViewType::Settings);
    game.Step();
    EXPECT_EQ(powerup.State(), PowerupController::PowerupState::Idle);
    EXPECT_EQ(powerup.Slot(), home);
}

// A restart brings every powerup back to its slot, and a tower restored on one shoots with it
// and stands in its glow. Damaged entries are left out and the list saved again without them.
TEST(PowerupSceneTest, ASavedBoardComesBackWithThePowerupsUnderTheirTowers) {
    const std::vector<int> ground = FreeGroundSlots();
    ASSERT_GE(ground.size(), 2u);
    const int g0 = ground[0];
    const int g1 = ground[1];
    // Room for five powerups, so only the damaged entries are left out.
    const auto fiveEntries = [](GameContent& content) {
        TestList(content);
        content.powerupBalance.powerupList.resize(5, {9, PowerupType::Poison});
    };
    DropGame game(fiveEntries,
                  {{TowerManager::CountKey, 1},
                   {TowerManager::TierKey(0), 3},
                   {TowerManager::SlotKey(0), g0},
                   {Powerups::PowerupManager::CountKey, 5},
                   {Powerups::PowerupManager::TypeKey(0), kFreeze},
                   {Powerups::PowerupManager::SlotKey(0), g0},
                   {Powerups::PowerupManager::TypeKey(1), 4},  // Deflect is no board powerup
                   {Powerups::PowerupManager::SlotKey(1), 1},
                   {Powerups::PowerupManager::TypeKey(2), kPoison},
                   {Powerups::PowerupManager::SlotKey(2), 999},
                   {Powerups::PowerupManager::TypeKey(3), kArea},
                   {Powerups::PowerupManager::SlotKey(3), 2},
                   {Powerups::PowerupManager::TypeKey(4), kPoison},
                   {Powerups::PowerupManager::SlotKey(4), g1},
                   {Powerups::PowerupManager::WaveKey, 6},
                   {Powerups::PowerupManager::FirstPowerupKey, 1}});
    game.Step(30);
    ASSERT_EQ(Roster().ActivePowerups().size(), 3u);
    TowerController& tower = *game.Slots().GetController(g0)->Tower();
    EXPECT_EQ(tower.Shooting().Powerup(), PowerupType::Freeze);
    EXPECT_EQ(game.Slots().GetController(g0)->Powerup()->Animator()->ShownGraphic(), Graphic::Glow);
    EXPECT_EQ(game.Slots().GetController(g1)->Powerup()->Animator()->ShownGraphic(), Graphic::Plot);
    EXPECT_EQ(game.Slots().GetController(2)->Powerup()->Animator()->ShownGraphic(), Graphic::Icon);
    EXPECT_EQ(SavedPowerups(game.Prefs()),
              (std::vector<std::pair<int, int>>{{kFreeze, g0}, {kArea, 2}, {kPoison, g1}}));
    EXPECT_EQ(Roster().PowerupWave(), 6);
    EXPECT_TRUE(Roster().FirstPowerupDropped());
    // The first powerup is not dropped a second time.
    StartWave(6);
    EXPECT_TRUE(BoxedPowerups(game.Drops()).empty());
}

// Closing the game at any frame between the unlock and the powerup's arrival in its slot, and
// starting again from the store, finds the powerup exactly once: still in its box, or in the
// slot it was flying to.
TEST(PowerupSceneTest, AGameClosedAtAnyFrameOfTheDropAndFlightKeepsThePowerupOnce) {
    constexpr int kTapFrame = 6;
    int frames = 0;
    {
        // How many frames the whole way takes.
        DropGame game(TestList);
        game.Step();
        StartWave(3);
        Drops::DropController& drop = *game.Drops().ActiveDrops().front();
        game.Step(kTapFrame);
        drop.OnClickConfirmed();
        PowerupController& powerup = *Roster().ActivePowerups().front();
        frames = kTapFrame;
        while (powerup.State() != PowerupController::PowerupState::Idle && frames < 600) {
            game.Step();
            ++frames;
        }
        frames += 2;
    }
    for (int stop = 0; stop <= frames; ++stop) {
        TempDir dir("tierfall-powerup-quit");
        const DropGame::SaveFile file{dir.Path() / "prefs.sqlite3"};
        {
            DropGame game(TestList, file);
            game.Step();
            StartWave(3);
            Drops::DropController& drop = *game.Drops().ActiveDrops().front();
            for (int frame = 0; frame < stop; ++frame) {
                if (frame == kTapFrame) {
                    drop.OnClickConfirmed();
                }
                game.Step();
            }
        }
        DropGame game(TestList, file);
        game.Step(2);
        const size_t boxed = BoxedPowerups(game.Drops()).size();
        const size_t placed = Roster().ActivePowerups().size();
        EXPECT_EQ(boxed + placed, 1u) << "closed after frame " << stop;
        EXPECT_TRUE(Roster().FirstPowerupDropped()) << "closed after frame " << stop;
        if (placed == 1) {
            EXPECT_EQ(Roster().ActivePowerups().front()->Slot(), game.Slots().GetController(0))
                << "closed after frame " << stop;
        }
        // The next wave start drops nothing more.
        StartWave(4);
        EXPECT_EQ(BoxedPowerups(game.Drops()).size() + Roster().ActivePowerups().size(), 1u)
            << "closed after frame " << stop;
    }
}
