// The effects over the board, played by the game's own moves: a merge dragged onto its partner,
// a tower dragged into the bin, a box landing; and the pools they take their pictures from.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/HeadlessRunner.h"
#include "app/cli/EffectShot.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "game/Drops/DropController.h"
#include "game/Drops/DropManager.h"
#include "game/Effects/BoardEffects.h"
#include "game/Slot/SlotController.h"
#include "game/Tower/TowerAnimator.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerManager.h"
#include "game/UI/Trash.h"
#include "game/UI/UIManager.h"
#include "tests/support/StoredGame.h"

namespace {

using Kind = BoardEffects::Kind;
using Entries = StoredGame::Entries;

// Towers of tier 1 on the given slots, the slots bought.
Entries TierOneTowersOn(std::initializer_list<int> slots) {
    Entries saved{{TowerManager::CountKey, "int", static_cast<int>(slots.size())},
                  {TowerManager::MaxUnlockedTierKey, "int", 1}};
    size_t index = 0;
    for (const int slot : slots) {
        saved.push_back({TowerManager::TierKey(index), "int", 1});
        saved.push_back({TowerManager::SlotKey(index), "int", slot});
        saved.push_back({SlotController::SaveKey(slot), "int", 3});
        ++index;
    }
    return saved;
}

BoardEffects& EffectsOf(StoredGame& game) {
    engine::SceneObject* object = game.Runtime().FindObject("Board Effects");
    EXPECT_NE(object, nullptr);
    return *object->GetComponent<BoardEffects>();
}

// The longest effect over, with a frame to spare for the last callback.
void RunPastEffects(StoredGame& game) {
    game.Run(BoardEffects::kLongestDuration + 0.1f);
}

engine::Vector2 Middle(const std::vector<engine::SpriteRenderer*>& pictures) {
    engine::Vector2 sum;
    int count = 0;
    for (const engine::SpriteRenderer* picture : pictures) {
        if (picture->enabled) {
            sum = sum + picture->GetTransform().Position().XY();
            ++count;
        }
    }
    return count > 0 ? sum * (1.0f / static_cast<float>(count)) : sum;
}

}  // namespace

// Two towers merged by the finger: a flash and a ring over the merged tower, whose badge swells;
// when they are over the pictures are idle again and the badge is its own size.
TEST(BoardEffectsTest, AMergeFlashesAndRingsOverTheTowerAndPopsItsBadge) {
    StoredGame game(TierOneTowersOn({StoredGame::kGroundSlot, StoredGame::kGroundSlot + 1}));
    ASSERT_TRUE(game.Ok());
    ASSERT_TRUE(game.Until([&] { return game.AllTowersSettled(); }, 2.0f));
    BoardEffects& effects = EffectsOf(game);
    EXPECT_EQ(effects.Showing(Kind::MergeFlash), 0);

    game.Drag(game.TowerPlace(StoredGame::kGroundSlot + 1),
              game.TowerPlace(StoredGame::kGroundSlot));
    ASSERT_TRUE(game.Until([&] { return effects.Played(Kind::MergeFlash) == 1; }, 2.0f));
    TowerController& merged = *game.TowerIn(StoredGame::kGroundSlot);
    ASSERT_EQ(merged.Tier(), 2);
    EXPECT_EQ(effects.Showing(Kind::MergeFlash), 1);
    EXPECT_EQ(effects.Showing(Kind::MergeRing), 1);
    EXPECT_EQ(effects.Played(Kind::MergeRing), 1);
    const engine::Vector2 at = merged.GetTransform().Position().XY();
    EXPECT_LT(engine::Vector2::Distance(Middle(effects.Pictures(Kind::MergeFlash)), at), 0.05f);
    EXPECT_LT(engine::Vector2::Distance(Middle(effects.Pictures(Kind::MergeRing)), at), 0.05f);
    engine::Transform& badge =
        merged.Animator().BodyTransform()->Owner().Children().back()->GetTransform();
    float largest = 0.0f;
    for (int frame = 0; frame < 12; ++frame) {
        game.Step();
        largest = std::max(largest, badge.LocalScale().x);
    }
    EXPECT_GT(largest, 1.3f) << "the badge swells";

    RunPastEffects(game);
    EXPECT_EQ(effects.Showing(Kind::MergeFlash), 0);
    EXPECT_EQ(effects.Showing(Kind::MergeRing), 0);
    EXPECT_NEAR(badge.LocalScale().x, 1.0f, 1e-3f);
}

// A tower thrown into the bin goes up in smoke at the bin, every ball of it back in the pool
// when it has blown away.
TEST(BoardEffectsTest, ATowerThrownIntoTheBinGoesUpInSmokeThere) {
    StoredGame game(TierOneTowersOn({StoredGame::kGroundSlot, StoredGame::kPanelSlot}));
    ASSERT_TRUE(game.Ok());
    Trash& bin = *UIManager::Instance()->GetTrash();
    ASSERT_TRUE(game.Until([&] { return game.AllTowersSettled() && bin.Interactable(); }, 3.0f));
    BoardEffects& effects = EffectsOf(game);

    game.Drag(game.TowerPlace(StoredGame::kPanelSlot), bin.GetSnapPoint());
    ASSERT_TRUE(game.Until([&] { return effects.Played(Kind::BinPuff) == 1; }, 2.0f));
    EXPECT_EQ(TowerManager::Instance()->ActiveTowers().size(), 1u);
    EXPECT_EQ(effects.Showing(Kind::BinPuff), BoardEffects::PartsOf(Kind::BinPuff));
    EXPECT_LT(
        engine::Vector2::Distance(Middle(effects.Pictures(Kind::BinPuff)), bin.GetSnapPoint()),
        0.5f);
    EXPECT_EQ(effects.Played(Kind::MergeFlash), 0);

    RunPastEffects(game);
    EXPECT_EQ(effects.Showing(Kind::BinPuff), 0);
}

// A box that lands raises dust round the point it landed on, on game time as its fall.
TEST(BoardEffectsTest, ALandingBoxRaisesDustWhereItLands) {
    StoredGame game;
    ASSERT_TRUE(game.Ok());
    BoardEffects& effects = EffectsOf(game);
    Drops::DropController& drop =
        *Drops::DropManager::Instance()->DropTower(TowerManager::Instance()->GetTierStats(1));
    ASSERT_TRUE(game.Until([&] { return !drop.IsFalling(); }, 10.0f));
    EXPECT_EQ(effects.Played(Kind::BoxDust), 1);
    EXPECT_EQ(effects.Showing(Kind::BoxDust), BoardEffects::PartsOf(Kind::BoxDust));
    EXPECT_LT(engine::Vector2::Distance(Middle(effects.Pictures(Kind::BoxDust)),
                                        drop.GetTransform().Position().XY()),
              0.5f);

    RunPastEffects(game);
    EXPECT_EQ(effects.Showing(Kind::BoxDust), 0);
}

// More effects than the pool holds take the pictures that started longest ago and make none;
// effects in flight when their object goes leave no tween and no handler behind.
TEST(BoardEffectsTest, EffectsReuseTheirPoolAndLeaveNothingWhenTheirObjectGoes) {
    engine::Runtime runtime{{.echoLog = false}};
    engine::Sprite picture;
    picture.name = "picture";
    picture.pixelSize = {108.0f, 108.0f};
    engine::SceneObject& object = runtime.CreateObject("Board Effects");
    auto& effects = object.AddComponent<BoardEffects>(BoardEffects::Sprites{
        .flash = &picture, .ring = &picture, .puff = &picture, .dust = &picture});
    effects.Build();
    runtime.Step(1.0f / 60.0f);
    const size_t tweensAtRest = runtime.Tweens().ActiveCount();
    const size_t pictures = object.Children().size();

    for (int i = 0; i <= BoardEffects::kEffectsAtOnce; ++i) {
        TowerManager::OnTowerTrashed.Raise({static_cast<float>(i), 0.0f});
        Drops::DropController::OnAnyBoxLanded.Raise({0.0f, static_cast<float>(i)});
    }
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(object.Children().size(), pictures);
    EXPECT_EQ(effects.Showing(Kind::BinPuff),
              BoardEffects::kEffectsAtOnce * BoardEffects::PartsOf(Kind::BinPuff));
    EXPECT_EQ(effects.Played(Kind::BoxDust), BoardEffects::kEffectsAtOnce + 1);
    // The newest smoke is drawn from the oldest's pictures, at its own point.
    EXPECT_NEAR(effects.Pictures(Kind::BinPuff).front()->GetTransform().Position().x,
                static_cast<float>(BoardEffects::kEffectsAtOnce), 0.6f);
    EXPECT_GT(runtime.Tweens().ActiveCount(), tweensAtRest);

    object.Destroy();
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(runtime.Tweens().ActiveCount(), tweensAtRest);
    TowerManager::OnTowerTrashed.Raise({0.0f, 0.0f});
    Drops::DropController::OnAnyBoxLanded.Raise({0.0f, 0.0f});
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(runtime.Tweens().ActiveCount(), tweensAtRest);
}

// The screenshot tool's wait for an effect: it stops with the effect showing, throwing a tower
// into the bin itself for the smoke.
TEST(BoardEffectsTest, TheScreenshotWaitStopsWithTheEffectShowing) {
    {
        StoredGame game(TierOneTowersOn({StoredGame::kGroundSlot, StoredGame::kPanelSlot}));
        ASSERT_TRUE(game.Ok());
        HeadlessRunner runner(game.App());
        ASSERT_TRUE(app::PlayUntilEffect(game.App(), runner, "bin"));
        EXPECT_GT(EffectsOf(game).Showing(Kind::BinPuff), 0);
        EXPECT_EQ(TowerManager::Instance()->ActiveTowers().size(), 1u);
    }
    {
        StoredGame game;
        ASSERT_TRUE(game.Ok());
        HeadlessRunner runner(game.App());
        Drops::DropManager::Instance()->DropTower(TowerManager::Instance()->GetTierStats(1));
        ASSERT_TRUE(app::PlayUntilEffect(game.App(), runner, "box"));
        EXPECT_EQ(EffectsOf(game).Showing(Kind::BoxDust), BoardEffects::PartsOf(Kind::BoxDust));
        EXPECT_EQ(EffectsOf(game).Played(Kind::BoxDust), 1);
    }
}
