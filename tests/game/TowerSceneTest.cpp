/*
 * Boots the game scene from the shipped content with six saved towers and checks it from the
 * outside: towers restored onto their slots, towers beside the road hitting walkers, and a drag
 * cut off by an opening view. Build comes first in each test, because it writes the save into the
 * runtime's preferences, builds the scene from them and runs one frame. After that the tests reach
 * the game through the managers' static instances and move time on by stepping the runtime.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyHealth.h"
#include "game/Enemy/EnemyManager.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SceneBuilder.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Systems/PathManager.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerDragger.h"
#include "game/Tower/TowerManager.h"
#include "game/Tower/TowerShooting.h"
#include "game/UI/Views/ViewManager.h"
#include "game/UI/Views/ViewType.h"
#include "tests/support/PastOnboarding.h"

// Failures and ctest name a view by its name rather than by its bytes.
static void PrintTo(ViewType type, std::ostream* os) {
    *os << NameOf(type);
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The game scene with the shipped content and art, the wave loop off, and towers saved on every
// open slot of a fresh board before it starts.
class TowerSceneTest : public ::testing::Test {
protected:
    void Build(int towerTier) {
        auto loaded = GameContent::Load(TIERFALL_CONTENT_DIR);
        ASSERT_TRUE(loaded.Ok()) << loaded.Error();
        content_ = std::make_unique<GameContent>(std::move(loaded.Value()));
        // Set before the scene is built, since the towers saved below must still be in the
        // preferences when it starts.
        content_->loadManager.resetDataOnNewBuild = false;
        content_->waveManager.enable = false;
        std::string error;
        ASSERT_TRUE(sprites_.LoadFolder(std::string(TIERFALL_CONTENT_DIR) + "/sprites", &error))
            << error;
        // A fresh board opens its first four ground slots (IDs 5 to 8) and the five panel slots.
        const int slots[] = {5, 6, 7, 8, 0, 1};
        engine::PreferenceStore& prefs = runtime_.Prefs();
        // The count has to match the number of records written by the loop below.
        prefs.SetInt(TowerManager::CountKey, 6);
        for (int i = 0; i < 6; ++i) {
            // Tiers rise by one per tower: Build(3) saves tiers 3 to 6 on the ground slots and 7
            // and 8 on panel slots 0 and 1.
            prefs.SetInt(TowerManager::TierKey(i), towerTier + i);
            prefs.SetInt(TowerManager::SlotKey(i), slots[i]);
        }
        PastOnboarding::Mark(runtime_.Prefs());
        SceneBuilder(runtime_, *content_, sprites_).BuildGameScene();
        // The tests look at the restored towers only after this first frame.
        runtime_.Step(kFrame);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime_.Step(kFrame);
        }
    }

    // Dereferences the instance, so it may be called only once Build has made the scene.
    TowerManager& Towers() { return *TowerManager::Instance(); }

    engine::Runtime runtime_{{.echoLog = false}};
    std::unique_ptr<GameContent> content_;
    engine::SpriteCatalog sprites_;
};

TEST_F(TowerSceneTest, TheGameRestoresItsTowersFromOnePooledTowerPerSlot) {
    Build(1);
    // A fatal failure inside Build returns from Build alone, so this check ends the test before
    // the instance is used.
    ASSERT_NE(TowerManager::Instance(), nullptr);
    SlotManager& slots = *SlotManager::Instance();
    const auto& pool = runtime_.FindObject("Towers")->Children();
    EXPECT_EQ(static_cast<int>(pool.size()), slots.SlotCount());
    ASSERT_EQ(Towers().ActiveTowers().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // The order of the active towers is expected to follow the save index, which is why i
        // predicts both tier and state.
        const TowerController& tower = *Towers().ActiveTowers()[static_cast<size_t>(i)];
        EXPECT_EQ(tower.Tier(), 1 + i);
        EXPECT_EQ(tower.Slot()->Tower(), &tower);
        // Each barrel of the tier's look stands under the body with a spawn point.
        EXPECT_EQ(tower.Shooting().PointCount(),
                  static_cast<int>(tower.Stats()->setup->BulletPoints().size()));
        // Indexes 0 to 3 were saved on ground slots 5 to 8, indexes 4 and 5 on panel slots.
        EXPECT_EQ(tower.State(), i < 4 ? TowerState::Idle : TowerState::UISlot);
    }
}

TEST_F(TowerSceneTest, EveryTowerBesideACrowdedRoadTakesAimAndItsBulletsLand) {
    Build(3);
    EnemyManager& enemies = *EnemyManager::Instance();
    // A copy, so the raised health leaves the loaded balance alone; 1e9 keeps walkers alive under
    // ten seconds of fire.
    EnemyStats walker = content_->balance.basicEnemyStats;
    walker.health = 1e9;
    // The road stays crowded: enemies spread along it at first, then one more at the spawn
    // point whenever one has walked off.
    const float length = PathManager::Path().Length();
    for (int i = 0; i < enemies.PoolSize(); ++i) {
        // With a pool of 10 the walkers would start at 0, 0.08, 0.16 and so on up to 0.72 of the
        // length, none near the end.
        const float along =
            0.8f * length * static_cast<float>(i) / static_cast<float>(enemies.PoolSize());
        enemies.SpawnEnemy(walker, PathManager::SpawnDistance() + along, 1);
    }
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // Refills at most once every 20 frames, a third of a second, and only when the pool
            // has an enemy to give.
            if (enemies.IdleCount() > 0 && i % 20 == 0) {
                enemies.SpawnEnemy(walker, PathManager::SpawnDistance(), 1);
            }
            runtime_.Step(kFrame);
        }
    };
    play(600);
    int busy = 0;
    for (TowerController* tower : Towers().ActiveTowers()) {
        // Adds 1 for a tower that is aiming or firing; the two on panel slots are not expected to
        // count, hence 4 of 6.
        busy += tower->State() == TowerState::Shooting || tower->State() == TowerState::Aiming;
    }
    EXPECT_EQ(busy, 4) << "every tower beside the road has walkers in reach";
    int hurt = 0;
    for (EnemyController* enemy : enemies.Enemies()) {
        hurt += enemy->Health().Value() < walker.health;
    }
    EXPECT_GT(hurt, 0);
}

class TowerSceneViewTest : public TowerSceneTest, public ::testing::WithParamInterface<ViewType> {};

TEST_P(TowerSceneViewTest, AViewOpeningOverTheBoardEndsTheDragOfAHeldTower) {
    Build(1);
    TowerController& tower = *Towers().ActiveTowers().front();
    engine::InputDriver driver(runtime_.Input());
    ASSERT_TRUE(driver.PointerDownWorld(tower.GetTransform().Position().XY()));
    Frames(2);
    ASSERT_EQ(tower.State(), TowerState::Dragging);

    // The pointer is still down here, so the drag ends through the view and not through a release.
    ViewManager::Instance()->Open(GetParam());
    Frames(2);
    EXPECT_EQ(tower.State(), TowerState::Idle);
    EXPECT_EQ(tower.Dragger().State(), TowerDragger::DragState::Idle);
    EXPECT_EQ(tower.Slot()->Tower(), &tower);
}

INSTANTIATE_TEST_SUITE_P(Views, TowerSceneViewTest,
                         ::testing::Values(ViewType::Settings, ViewType::BuyPlot,
                                           ViewType::WaveFailed),
                         [](const ::testing::TestParamInfo<ViewType>& info) {
                             // GoogleTest puts this into the test's name, so it may hold only
                             // letters, digits and underscores.
                             return std::string(NameOf(info.param));
                         });

}  // namespace
