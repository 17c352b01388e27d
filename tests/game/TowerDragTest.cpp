#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/SoundPlayer.h"
#include "game/Coins/MoneyManager.h"
#include "game/Powerups/PowerupController.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SceneBuilder.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerDragger.h"
#include "game/Tower/TowerManager.h"
#include "game/Tower/TowerSettings.h"
#include "game/UI/Trash.h"
#include "game/UI/UIManager.h"
#include "tests/engine/AllocationCounter.h"
#include "tests/support/PastOnboarding.h"

namespace {

using engine::Vector2;
using DragState = TowerDragger::DragState;

constexpr float kFrame = 1.0f / 60.0f;
// The IDs of the four ground slots that are free on a new board (the panel's five come first).
constexpr int kSlotA = 5;
constexpr int kSlotB = 6;
constexpr int kSlotC = 7;
constexpr int kSlotD = 8;

// One saved tower: its tier and the ID of its slot.
struct SavedTower {
    int tier;
    int slot;
};

// The designers' content and art, loaded once for every game of the suite.
struct SharedContent {
    GameContent content;
    engine::SpriteCatalog sprites;

    static const SharedContent& Get() {
        static const SharedContent* shared = [] {
            auto loaded = GameContent::Load(TIERFALL_CONTENT_DIR);
            EXPECT_TRUE(loaded.Ok()) << loaded.Error();
            auto* made = new SharedContent{loaded.Value(), {}};
            made->content.waveManager.enable = false;
            made->content.loadManager.resetDataOnStart = false;
            made->content.loadManager.resetDataOnNewBuild = false;
            std::string error;
            made->sprites.LoadFolder(std::string(TIERFALL_CONTENT_DIR) + "/sprites", &error);
            EXPECT_EQ(error, "");
            return made;
        }();
        return *shared;
    }
};

// The game scene with the wave loop off and the given towers saved before it starts; the finger
// is played in through the event system at world points.
class DragGame {
public:
    explicit DragGame(const std::vector<SavedTower>& towers) {
        const SharedContent& shared = SharedContent::Get();
        EXPECT_EQ(
            runtime.Audio().LoadContent(std::string(TIERFALL_CONTENT_DIR) + "/sounds/sounds.json"),
            "");
        engine::PreferenceStore& prefs = runtime.Prefs();
        prefs.SetInt(TowerManager::CountKey, static_cast<int>(towers.size()));
        for (size_t i = 0; i < towers.size(); ++i) {
            prefs.SetInt(TowerManager::TierKey(i), towers[i].tier);
            prefs.SetInt(TowerManager::SlotKey(i), towers[i].slot);
        }
        PastOnboarding::Mark(runtime.Prefs());
        SceneBuilder(runtime, shared.content, shared.sprites).BuildGameScene();
        // The towers come back on the first frame; the bin fades in after them.
        Run(1.0f);
        ready_ = TowerManager::Instance() != nullptr && SlotManager::Instance() != nullptr &&
                 UIManager::Instance() != nullptr && UIManager::Instance()->GetTrash() != nullptr &&
                 Towers().ActiveTowers().size() == towers.size();
    }

    // The scene has its towers, slots and bin, and every saved tower came back.
    bool Ready() const { return ready_; }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) {
            runtime.Step(kFrame);
        }
    }

    // Presses on the tower and carries the finger to the point in a few frames, still held.
    void Hold(const TowerController& tower, Vector2 to) { HoldAt(Position(tower), to); }
    void HoldAt(Vector2 from, Vector2 to) {
        driver.PointerDownWorld(from);
        runtime.Step(kFrame);
        MoveAlong(from, to);
    }
    // The held finger goes on from one point to the other.
    void MoveAlong(Vector2 from, Vector2 to) {
        for (int step = 1; step <= 6; ++step) {
            driver.PointerMoveWorld(from + (to - from) * (static_cast<float>(step) / 6.0f));
            runtime.Step(kFrame);
        }
        // A frame at rest there: a slot passed on the way is let go of in the frame the finger
        // reaches the bin, and the bin is taken in the next.
        runtime.Step(kFrame);
    }
    void Release(Vector2 at) {
        driver.PointerUpWorld(at);
        runtime.Step(kFrame);
    }

    static TowerManager& Towers() { return *TowerManager::Instance(); }
    static const TowerSettings& Settings() { return Towers().Settings(); }
    static SlotController& Slot(int id) { return *SlotManager::Instance()->GetController(id); }
    static Vector2 SlotPoint(int id) { return Slot(id).Position(); }
    static Vector2 Position(const TowerController& tower) {
        return tower.GetTransform().Position().XY();
    }
    static TowerController& TowerIn(int id) { return *Slot(id).Tower(); }
    static Trash& Bin() { return *UIManager::Instance()->GetTrash(); }

    // The tier standing in each occupied slot, checked against where the towers say they are.
    static std::map<int, int> Board() {
        std::map<int, int> tiers;
        for (TowerController* tower : Towers().ActiveTowers()) {
            tiers[tower->Slot()->ID()] = tower->Tier();
            EXPECT_EQ(tower->Slot()->Tower(), tower) << "slot " << tower->Slot()->ID();
        }
        return tiers;
    }
    // The effects now sounding with that clip.
    static int Playing(const std::string& clip) {
        int count = 0;
        for (SoundPlayer* player : AudioManager::Instance()->ActiveSounds()) {
            const auto& playing = player->Source().Clip();
            count += playing != nullptr && playing->Name() == clip ? 1 : 0;
        }
        return count;
    }
    // At rest in a ground slot: its state, its drag state and its place on the slot.
    static void ExpectSettledIn(const TowerController& tower, int slotId) {
        SCOPED_TRACE("tower in slot " + std::to_string(slotId));
        EXPECT_EQ(tower.Slot(), &Slot(slotId));
        EXPECT_EQ(tower.Dragger().State(), DragState::Idle);
        EXPECT_EQ(tower.State(), TowerState::Idle);
        const Vector2 expected = SlotPoint(slotId) + Settings().offsetOnGround.XY();
        EXPECT_NEAR(Position(tower).x, expected.x, 1e-3f);
        EXPECT_NEAR(Position(tower).y, expected.y, 1e-3f);
    }

    engine::Runtime runtime{{.echoLog = false}};
    engine::InputDriver driver{runtime.Input()};

private:
    bool ready_ = false;
};

}  // namespace

TEST(TowerDragTest, ATowerLetGoOverItsOwnSlotOrOverNoSlotSnapsBackWithTheSnapSound) {
    struct Case {
        const char* name;
        Vector2 offset;  // from its own slot
        DragState held;
    };
    const Case cases[] = {
        {"over its own slot", {0.2f, 0.1f}, DragState::OverFirstSlot},
        {"over no slot", {0.0f, -1.4f}, DragState::Hovering},
    };
    DragGame game({{2, kSlotA}});
    ASSERT_TRUE(game.Ready());
    TowerController& tower = game.TowerIn(kSlotA);
    int completed = 0;
    engine::ScopedConnection counting =
        tower.Dragger().OnDraggingCompleted.Subscribe([&completed] { ++completed; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        completed = 0;
        const Vector2 point = game.SlotPoint(kSlotA) + c.offset;
        game.Hold(tower, point);
        EXPECT_EQ(tower.Dragger().State(), c.held);
        EXPECT_EQ(tower.State(), TowerState::Dragging);
        game.Release(point);
        EXPECT_EQ(game.Playing("Snap"), 1);
        EXPECT_EQ(completed, 1);
        game.Run(1.0f);
        game.ExpectSettledIn(tower, kSlotA);
        EXPECT_EQ(game.Slot(kSlotA).State(), SlotState::Occupied);
        EXPECT_EQ(game.Board(), (std::map<int, int>{{kSlotA, 2}}));
    }
}

TEST(TowerDragTest, ReleasedOverAnotherSlotItMovesSwapsMergesOrGoesBackByTierAndDistance) {
    struct Case {
        const char* name;
        std::vector<SavedTower> towers;  // the first one is dragged
        int targetSlot;
        // Of the release point from the target slot, to the right: on it, or between the two
        // tolerances (near enough to swap, too far to merge).
        bool between;
        DragState held;
        std::map<int, int> board;  // slot to tier afterwards
        const char* sound;
        int powerupSlot = -1;  // a slot given a waiting powerup first
    };
    constexpr int kPanelSlot = 0;
    const Case cases[] = {
        {"an empty slot takes it",
         {{2, kSlotA}},
         kSlotC,
         false,
         DragState::Snapping,
         {{kSlotC, 2}},
         "Snap"},
        {"another tier swaps places",
         {{2, kSlotA}, {3, kSlotB}},
         kSlotB,
         false,
         DragState::Swapping,
         {{kSlotA, 3}, {kSlotB, 2}},
         "Snap"},
        {"another tier swaps within the wider tolerance",
         {{2, kSlotA}, {3, kSlotB}},
         kSlotB,
         true,
         DragState::Swapping,
         {{kSlotA, 3}, {kSlotB, 2}},
         "Snap"},
        {"the same tier merges into the next tier in the target slot",
         {{2, kSlotA}, {2, kSlotB}, {5, kSlotD}},
         kSlotB,
         false,
         DragState::Merging,
         {{kSlotB, 3}, {kSlotD, 5}},
         "Merge"},
        {"the same tier beyond the merge tolerance is neither merged nor swapped",
         {{2, kSlotA}, {2, kSlotB}},
         kSlotB,
         true,
         DragState::Hovering,
         {{kSlotA, 2}, {kSlotB, 2}},
         "Snap"},
        {"a ground slot holding a powerup takes it",
         {{2, kSlotA}},
         kSlotC,
         false,
         DragState::Snapping,
         {{kSlotC, 2}},
         "Snap",
         kSlotC},
        {"a panel slot holding a powerup takes none",
         {{2, kSlotA}},
         kPanelSlot,
         false,
         DragState::Hovering,
         {{kSlotA, 2}},
         "Snap",
         kPanelSlot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragGame game(c.towers);
        ASSERT_TRUE(game.Ready());
        const TowerSettings& settings = game.Settings();
        const float between =
            0.5f * (std::sqrt(settings.mergeTolerance) + std::sqrt(settings.snapSwapTolerance));
        ASSERT_GT(between * between, settings.mergeTolerance);
        ASSERT_LT(between * between, settings.snapSwapTolerance);
        if (c.powerupSlot >= 0) {
            auto& powerup =
                game.runtime.CreateObject("Powerup").AddComponent<Powerups::PowerupController>();
            powerup.Activate(Powerups::PowerupType::Freeze);
            game.Slot(c.powerupSlot).SetPowerup(&powerup);
        }
        TowerController& dragged = game.TowerIn(c.towers.front().slot);
        const Vector2 target =
            game.SlotPoint(c.targetSlot) + Vector2{c.between ? between : 0.0f, 0.0f};
        game.Hold(dragged, target);
        EXPECT_EQ(dragged.Dragger().State(), c.held);
        game.Release(target);
        EXPECT_EQ(game.Playing(c.sound), 1);
        EXPECT_EQ(game.Playing(std::string(c.sound) == "Snap" ? "Merge" : "Snap"), 0);
        game.Run(1.5f);
        EXPECT_EQ(game.Board(), c.board);
        for (TowerController* tower : game.Towers().ActiveTowers()) {
            game.ExpectSettledIn(*tower, tower->Slot()->ID());
        }
        EXPECT_EQ(game.runtime.Prefs().GetInt(TowerManager::CountKey),
                  static_cast<int>(c.board.size()));
        // The dragged tower keeps its object through a merge: it is the one in the target slot.
        if (c.held == DragState::Merging) {
            EXPECT_EQ(&game.TowerIn(c.targetSlot), &dragged);
        }
    }
}

TEST(TowerDragTest, APartnerStillFlyingFromItsBoxOrMergingLeavesTheDraggedTowerHovering) {
    DragGame game({{1, kSlotA}, {1, kSlotB}, {1, kSlotC}});
    ASSERT_TRUE(game.Ready());
    // A merge of A onto B runs; while it moves, C is held over B's slot, then over A's, freed.
    TowerController& merging = game.TowerIn(kSlotA);
    game.Hold(merging, game.SlotPoint(kSlotB));
    game.Release(game.SlotPoint(kSlotB));
    ASSERT_FALSE(merging.Dragger().IsInteractable());
    TowerController& third = game.TowerIn(kSlotC);
    game.Hold(third, game.SlotPoint(kSlotB));
    ASSERT_FALSE(merging.Dragger().IsInteractable()) << "the merge ended too soon for the test";
    EXPECT_EQ(third.Dragger().State(), DragState::Hovering);
    game.Release(game.SlotPoint(kSlotB));
    game.Run(1.5f);
    EXPECT_EQ(game.Board(), (std::map<int, int>{{kSlotB, 2}, {kSlotC, 1}}));
    game.ExpectSettledIn(third, kSlotC);

    // A tier-1 tower from a box flies to the first free place; held over it on the way, the
    // tower on the board hovers, and let go it goes home.
    engine::SceneObject& box = game.runtime.CreateObject("Box");
    box.GetTransform().SetPosition({0.0f, 6.0f, 0.0f});
    SlotController* landing = SlotManager::Instance()->FreeTowerSlot();
    ASSERT_NE(landing, nullptr);
    game.Towers().SpawnTowerFromDrop(box.GetTransform(), game.Towers().GetTierStats(1),
                                     SharedContent::Get().content.drops);
    TowerController* flying = landing->Tower();
    ASSERT_NE(flying, nullptr);
    game.Hold(third, landing->Position());
    ASSERT_FALSE(flying->Dragger().IsInteractable()) << "the flight ended too soon for the test";
    EXPECT_EQ(third.Dragger().State(), DragState::Hovering);
    game.Release(landing->Position());
    game.Run(1.5f);
    EXPECT_EQ(flying->Slot(), landing);
    EXPECT_EQ(flying->Tier(), 1);
    game.ExpectSettledIn(third, kSlotC);
}

TEST(TowerDragTest, TheBinTakesATowerOnlyWhileTwoOrMoreStandOnTheBoard) {
    {
        SCOPED_TRACE("one tower");
        DragGame game({{3, kSlotA}});
        ASSERT_TRUE(game.Ready());
        EXPECT_FALSE(game.Bin().Interactable());
        TowerController& tower = game.TowerIn(kSlotA);
        game.Hold(tower, game.Bin().Position());
        EXPECT_EQ(tower.Dragger().State(), DragState::Hovering);
        game.Release(game.Bin().Position());
        game.Run(1.0f);
        EXPECT_EQ(game.Board(), (std::map<int, int>{{kSlotA, 3}}));
        game.ExpectSettledIn(tower, kSlotA);
    }
    {
        SCOPED_TRACE("two towers");
        DragGame game({{3, kSlotA}, {1, kSlotB}});
        ASSERT_TRUE(game.Ready());
        ASSERT_TRUE(game.Bin().Interactable());
        const double money = Coins::MoneyManager::Instance()->ExactValue();
        TowerController& tower = game.TowerIn(kSlotA);
        game.Hold(tower, game.Bin().Position());
        EXPECT_EQ(tower.Dragger().State(), DragState::Trashing);
        game.Run(0.5f);
        EXPECT_GT(game.Bin().GetTransform().LocalScale().x, 1.0f) << "the bin grows under it";
        const Vector2 snap = game.Bin().GetSnapPoint();
        EXPECT_NEAR(game.Position(tower).x, snap.x, 1e-3f);
        EXPECT_NEAR(game.Position(tower).y, snap.y, 1e-3f);

        game.Release(game.Bin().Position());
        EXPECT_EQ(game.Playing("Trash"), 1);
        EXPECT_EQ(game.Playing("Snap"), 0);
        EXPECT_EQ(game.Board(), (std::map<int, int>{{kSlotB, 1}}));
        EXPECT_EQ(game.Slot(kSlotA).State(), SlotState::Free);
        EXPECT_EQ(game.Slot(kSlotA).Tower(), nullptr);
        EXPECT_EQ(game.runtime.Prefs().GetInt(TowerManager::CountKey), 1);
        EXPECT_EQ(Coins::MoneyManager::Instance()->ExactValue(), money) << "no refund";
        // Unusable at once; the bounce plays out in full before the bin fades away.
        EXPECT_FALSE(game.Bin().Interactable());
        EXPECT_TRUE(game.Bin().IsTrashing());
        EXPECT_FALSE(game.Bin().IsHidden());
        game.Run(2.0f);
        EXPECT_FLOAT_EQ(game.Bin().GetTransform().LocalScale().x, 1.0f);
        EXPECT_FLOAT_EQ(game.Bin().Object().GetComponent<engine::Image>()->color.a, 0.0f);
    }
}

TEST(TowerDragTest, ABinSwitchedOffUnderAHeldTowerLetsItGoAndASlotBesideTheBinCanBeTaken) {
    DragGame game({{3, kSlotA}, {1, kSlotB}});
    ASSERT_TRUE(game.Ready());
    TowerController& tower = game.TowerIn(kSlotA);
    {
        SCOPED_TRACE("switched off");
        game.Hold(tower, game.Bin().Position());
        ASSERT_EQ(tower.Dragger().State(), DragState::Trashing);
        game.Bin().Disable();
        game.runtime.Step(kFrame);
        EXPECT_EQ(tower.Dragger().State(), DragState::Hovering);
        game.Release(game.Bin().Position());
        game.Run(1.0f);
        EXPECT_EQ(game.Board(), (std::map<int, int>{{kSlotA, 3}, {kSlotB, 1}}));
        game.ExpectSettledIn(tower, kSlotA);
    }
    {
        SCOPED_TRACE("a slot beside the bin");
        game.Bin().Enable();
        game.Run(1.0f);
        // The bin moved next to the first panel slot, within reach of both.
        constexpr int kPanelSlot = 0;
        auto* binRect = game.Bin().Object().GetComponent<engine::RectTransform>();
        auto* slotRect = game.Slot(kPanelSlot).Object().GetComponent<engine::RectTransform>();
        binRect->SetAnchoredPosition(slotRect->AnchoredPosition() + Vector2{40.0f, 0.0f});
        const Vector2 slot = game.SlotPoint(kPanelSlot);
        ASSERT_LE((game.Bin().Position() - slot).SqrLength(), game.Settings().snapSwapTolerance);
        game.Hold(tower, game.Bin().Position());
        ASSERT_EQ(tower.Dragger().State(), DragState::Trashing);
        // Off the bin but still on the slot: the slot is chosen again.
        const Vector2 beside = slot - (game.Bin().Position() - slot);
        ASSERT_GT((game.Bin().Position() - beside).SqrLength(), game.Settings().trashTolerance);
        game.MoveAlong(game.Bin().Position(), beside);
        EXPECT_EQ(tower.Dragger().State(), DragState::Snapping);
        game.Release(beside);
        game.Run(1.0f);
        EXPECT_EQ(game.Board(), (std::map<int, int>{{kPanelSlot, 3}, {kSlotB, 1}}));
        EXPECT_EQ(tower.State(), TowerState::UISlot);
    }
}

TEST(TowerDragTest, ATowerThatMayNotBePickedUpPassesThePressToTheNextTowerUnderTheFinger) {
    DragGame game({{1, kSlotA}, {2, kSlotB}});
    ASSERT_TRUE(game.Ready());
    TowerController& refusing = game.TowerIn(kSlotA);
    TowerController& next = game.TowerIn(kSlotB);
    // The second tower stands close beside the first, so that one press touches both.
    next.GetTransform().SetPosition(refusing.GetTransform().Position() +
                                    engine::Vector3{0.2f, 0.0f, 0.0f});
    refusing.Dragger().SetCanBePickedUp(false);
    const Vector2 press = game.Position(refusing) + Vector2{0.05f, 0.0f};
    const Vector2 away = game.SlotPoint(kSlotA) + Vector2{0.0f, -1.4f};
    game.HoldAt(press, away);
    EXPECT_EQ(refusing.Dragger().State(), DragState::Idle);
    EXPECT_EQ(refusing.State(), TowerState::Idle);
    EXPECT_EQ(next.State(), TowerState::Dragging);
    game.Release(away);
    game.Run(1.0f);
    game.ExpectSettledIn(next, kSlotB);
    game.ExpectSettledIn(refusing, kSlotA);

    // With every tower refusing, the press moves nothing.
    game.Towers().SetCanBePickedUpOnAll(false);
    game.HoldAt(game.Position(next), away);
    EXPECT_EQ(next.State(), TowerState::Idle);
    game.Release(away);
}

TEST(TowerDragTest, FramesOfAHeldTowerAllocateNothing) {
    DragGame game({{2, kSlotA}, {2, kSlotB}, {3, kSlotC}});
    ASSERT_TRUE(game.Ready());
    TowerController& held = game.TowerIn(kSlotA);
    long allocations = 0;
    // The frames between the press and the release, and those after it while the towers settle:
    // over a merge partner, over the bin, over nothing and over a tower to swap with. (The press
    // and the release themselves are the event system's raycasts.)
    auto swapVia = [&](int from, int to, bool counted) {
        game.driver.PointerDownWorld(game.Position(held));
        game.runtime.Step(kFrame);
        std::optional<CountAllocations> holding;
        if (counted) {
            holding.emplace();
        }
        game.MoveAlong(game.SlotPoint(from), game.SlotPoint(kSlotB));
        game.MoveAlong(game.SlotPoint(kSlotB), game.Bin().Position());
        game.MoveAlong(game.Bin().Position(), game.SlotPoint(to));
        allocations += counted ? holding->Count() : 0;
        holding.reset();
        game.Release(game.SlotPoint(to));
        if (counted) {
            holding.emplace();
        }
        game.Run(0.5f);
        allocations += counted ? holding->Count() : 0;
    };
    swapVia(kSlotA, kSlotC, false);
    swapVia(kSlotC, kSlotA, false);
    swapVia(kSlotA, kSlotC, true);
    swapVia(kSlotC, kSlotA, true);
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(game.Board(), (std::map<int, int>{{kSlotA, 2}, {kSlotB, 2}, {kSlotC, 3}}));
}
