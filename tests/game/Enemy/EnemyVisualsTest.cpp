#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/SpriteCatalog.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/Enemy/EnemyAnimator.h"
#include "game/Enemy/EnemyHealthbar.h"
#include "game/Enemy/EnemyVisuals.h"
#include "game/Scene/GameContent.h"
#include "tests/engine/AllocationCounter.h"
#include "tests/game/EnemyFixture.h"

namespace {

engine::SpriteCatalog GameSprites() {
    engine::SpriteCatalog sprites;
    std::string error;
    EXPECT_TRUE(sprites.LoadFolder(std::string(TIERFALL_CONTENT_DIR) + "/sprites", &error))
        << error;
    return sprites;
}

// Every look the designers name, in the balance's lists and the bosses' setups, is a skin of
// the shipped skeleton, and the animation settings name only its animations.
TEST(EnemyVisualsContentTest, ShippedSkeletonWearsEveryLookTheBalanceNames) {
    const engine::SpriteCatalog sprites = GameSprites();
    auto visuals = EnemyVisuals::Load(TIERFALL_CONTENT_DIR, sprites);
    ASSERT_TRUE(visuals.Ok()) << visuals.Error();
    auto content = GameContent::Load(TIERFALL_CONTENT_DIR);
    ASSERT_TRUE(content.Ok()) << content.Error();
    const BalanceSettings& balance = content.Value().balance;

    std::vector<std::string> skins;
    for (const auto* list : {&balance.basicEnemyList, &balance.smallEnemyList}) {
        for (const EnemyVariation& variation : *list) {
            skins.push_back(variation.skinName);
        }
    }
    for (const EnemyStats& boss : balance.bossList) {
        skins.push_back(boss.setup->defaultSkinName);
    }
    skins.push_back(balance.hazmatCloneStats.setup->defaultSkinName);
    EXPECT_GE(skins.size(), 15u);
    const engine::skeleton::SkeletonData& skeleton = *visuals.Value()->Skeleton();
    for (const std::string& skin : skins) {
        EXPECT_NE(skeleton.FindSkin(skin), nullptr) << skin;
    }
}

TEST(EnemyVisualsContentTest, AnAnimationNameTheSkeletonLacksStopsLoading) {
    const engine::SpriteCatalog sprites = GameSprites();
    auto skeleton = engine::skeleton::SkeletonData::Load(
        std::string(TIERFALL_CONTENT_DIR) + "/skeletons/Enemy.json", sprites);
    ASSERT_TRUE(skeleton.Ok()) << skeleton.Error();
    const std::string file = ::testing::TempDir() + "EnemyAnimationSettings.json";
    {
        std::FILE* out = std::fopen(file.c_str(), "w");
        ASSERT_NE(out, nullptr);
        std::fputs(R"({"moveUpAnimation": "moonwalk"})", out);
        std::fclose(out);
    }
    auto settings = EnemyAnimationSettings::Load(file, *skeleton.Value());
    ASSERT_FALSE(settings.Ok());
    EXPECT_NE(settings.Error().find("moveUpAnimation names no animation of skeleton Enemy"),
              std::string::npos)
        << settings.Error();
}

// The walk's reference speed and base speed have a default of 1 (as the hit colour has red):
// left out of the shipped file they read as 1; written, as written.
TEST(EnemyVisualsContentTest, TheWalkSpeedsWithADefaultMayBeLeftOut) {
    const engine::SpriteCatalog sprites = GameSprites();
    auto skeleton = engine::skeleton::SkeletonData::Load(
        std::string(TIERFALL_CONTENT_DIR) + "/skeletons/Enemy.json", sprites);
    ASSERT_TRUE(skeleton.Ok()) << skeleton.Error();
    std::ifstream shipped(std::string(TIERFALL_CONTENT_DIR) +
                          "/settings/EnemyAnimationSettings.json");
    nlohmann::json json = nlohmann::json::parse(shipped, nullptr, true, true);
    const float reference = json["animationReferenceSpeed"];
    ASSERT_NE(reference, 1.0f) << "the shipped value must differ from the default to tell them";
    const std::string file = ::testing::TempDir() + "EnemyAnimationSettingsDefaults.json";
    std::ofstream(file, std::ios::trunc) << json.dump();
    auto written = EnemyAnimationSettings::Load(file, *skeleton.Value());
    ASSERT_TRUE(written.Ok()) << written.Error();
    EXPECT_EQ(written.Value().animationReferenceSpeed, reference);

    json.erase("animationReferenceSpeed");
    json.erase("animationBaseSpeed");
    json.erase("hitColor");
    std::ofstream(file, std::ios::trunc) << json.dump();
    auto defaults = EnemyAnimationSettings::Load(file, *skeleton.Value());
    ASSERT_TRUE(defaults.Ok()) << defaults.Error();
    EXPECT_EQ(defaults.Value().animationReferenceSpeed, 1.0f);
    EXPECT_EQ(defaults.Value().animationBaseSpeed, 1.0f);
    EXPECT_EQ(defaults.Value().hitColor, (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
}

// The pool's enemies dressed as the game dresses them: the components meet through the
// controller's hooks.
class EnemyVisualsTest : public ::testing::Test, protected EnemyFixture {
protected:
    engine::SpriteCatalog sprites = GameSprites();
    std::shared_ptr<const EnemyVisuals> visuals = LoadVisuals();

    std::shared_ptr<const EnemyVisuals> LoadVisuals() {
        auto result = EnemyVisuals::Load(TIERFALL_CONTENT_DIR, sprites);
        EXPECT_TRUE(result.Ok()) << result.Error();
        return result.Value();
    }
    EnemyManager& StartDressed() {
        manager = &runtime.CreateObject("EnemyManager")
                       .AddComponent<EnemyManager>(
                           settings, balance, powerups, sounds,
                           [this](engine::SceneObject& parent) -> EnemyController& {
                               EnemyController& enemy =
                                   EnemyController::CreateFromTemplate(parent, settings);
                               visuals->Dress(enemy);
                               return enemy;
                           });
        manager->Initialize();
        return *manager;
    }
    static engine::skeleton::SkeletonAnimation& Body(EnemyController& enemy) {
        return *enemy.Object().GetComponent<engine::skeleton::SkeletonAnimation>();
    }
    static EnemyHealthbar& Bar(EnemyController& enemy) {
        return *enemy.Object().Find("Healthbar")->GetComponent<EnemyHealthbar>();
    }
    static std::string Playing(EnemyController& enemy, int track) {
        auto* entry = Body(enemy).GetAnimationState().GetCurrent(track);
        return entry == nullptr ? "(none)" : entry->GetAnimation().Name();
    }
};

TEST_F(EnemyVisualsTest, ASpawnWalksInItsLookAndShowsItsBarAfterAHit) {
    StartDressed();
    look.skinName = "small_blue";
    EnemyController& enemy = *manager->SpawnEnemy(look, 1.0f, 1);
    EXPECT_EQ(Body(enemy).GetSkeleton().GetSkin()->Name(), "small_blue");
    EXPECT_EQ(Playing(enemy, 0), visuals->AnimationSettings().moveUpAnimation);
    EXPECT_FALSE(Bar(enemy).IsVisible());

    Frames(8);
    enemy.Hit(30.0, Powerups::PowerupType::None, false, true);
    EXPECT_TRUE(Bar(enemy).IsVisible());
    EXPECT_EQ(Playing(enemy, 1), visuals->AnimationSettings().hitUpAnimation);
}

TEST_F(EnemyVisualsTest, AKilledEnemyReturnsToThePoolOnlyAfterItsFade) {
    StartDressed();
    EnemyController& enemy = *manager->SpawnEnemy(look, 1.0f, 1);
    const int idle = manager->IdleCount();
    Frames(8);
    enemy.Hit(1000.0, Powerups::PowerupType::None, false, true);
    EXPECT_FALSE(Bar(enemy).IsVisible());
    EXPECT_TRUE(enemy.Object().GetComponent<EnemyAnimator>()->IsDead());
    const std::string death = Playing(enemy, 0);
    EXPECT_NE(death, visuals->AnimationSettings().moveUpAnimation);

    Frames(2);
    EXPECT_EQ(manager->IdleCount(), idle);
    // Long enough for any death animation, the wait and the fade.
    Frames(40);
    EXPECT_EQ(manager->IdleCount(), idle + 1);
    EXPECT_FALSE(enemy.Object().ActiveSelf());
}

// A boss wears its skin at its setup's body scale (twice a basic enemy's in the shipped setups),
// and only a boss's bar carries the skull; a pooled object that was a boss loses both when it
// comes back as a regular enemy.
TEST_F(EnemyVisualsTest, ABossLifeIsDrawnAtItsSetupScaleWithTheSkullOnItsBar) {
    StartDressed();
    auto bossSetup = std::make_shared<EnemySetup>(*setup);
    bossSetup->defaultSkinName = "boss_fat";
    bossSetup->bodyScale = {2.0f, 2.0f};
    const EnemyStats boss{100.0, 20.0, 0.5f, BossType::Fat, bossSetup};
    setup->bodyScale = {1.0f, 1.0f};

    EnemyController& fat = *manager->SpawnEnemy(boss, 1.0f, 1);
    EXPECT_EQ(Body(fat).GetSkeleton().GetSkin()->Name(), "boss_fat");
    EXPECT_EQ(Body(fat).GetSkeleton().GetScale(), (engine::Vector2{2.0f, 2.0f}));
    EXPECT_TRUE(Bar(fat).ShowsBossBadge());
    // The same pooled object, lent out again as a regular enemy.
    fat.Deactivate();
    EnemyController& regular = fat;
    regular.Activate(look, 1.0f, 1, 0);
    EXPECT_EQ(Body(regular).GetSkeleton().GetSkin()->Name(), "basic_green");
    EXPECT_EQ(Body(regular).GetSkeleton().GetScale(), (engine::Vector2{1.0f, 1.0f}));
    EXPECT_FALSE(Bar(regular).ShowsBossBadge());
}

// The shipped bosses are twice a basic enemy in their look, and their bars larger than its bar.
TEST(EnemyVisualsContentTest, ShippedBossesAreDrawnTwiceTheBasicSize) {
    auto content = GameContent::Load(TIERFALL_CONTENT_DIR);
    ASSERT_TRUE(content.Ok()) << content.Error();
    const BalanceSettings& balance = content.Value().balance;
    const EnemySetup& basic = *balance.basicEnemyStats.setup;
    ASSERT_EQ(balance.bossList.size(), 4u);
    for (const EnemyStats& boss : balance.bossList) {
        EXPECT_FLOAT_EQ(boss.setup->bodyScale.x, 2.0f * basic.bodyScale.x)
            << boss.setup->defaultSkinName;
        EXPECT_FLOAT_EQ(boss.setup->bodyScale.y, 2.0f * basic.bodyScale.y)
            << boss.setup->defaultSkinName;
        EXPECT_GT(boss.setup->healthbarScale.x, basic.healthbarScale.x);
    }
}

// Every bullet a Cop turns away lights its shield, hit cooldown or not, and the shield goes
// back to itself once the flash has run.
TEST_F(EnemyVisualsTest, ACopsShieldFlashesOnEveryDeflectionAndThenGoesBack) {
    settings.copDeflectingChance = 1.0f;
    StartDressed();
    auto copSetup = std::make_shared<EnemySetup>(*setup);
    copSetup->defaultSkinName = "boss_cop";
    const EnemyStats copStats{100.0, 20.0, 0.5f, BossType::Cop, copSetup};
    EnemyController& enemy = *manager->SpawnEnemy(copStats, 1.0f, 1);
    auto& animator = *enemy.Object().GetComponent<EnemyAnimator>();
    const engine::skeleton::Skeleton& skeleton = Body(enemy).GetSkeleton();
    const int item = skeleton.Data().FindSlot("item");
    ASSERT_GE(item, 0);
    auto shown = [&] {
        // Posing waits for the drawn frame; the test looks as a frame would.
        Body(enemy).Update(0.0f);
        const auto* attachment = skeleton.Slots()[static_cast<size_t>(item)].attachment;
        return attachment == nullptr ? std::string("(none)") : attachment->name;
    };
    Frames(8);
    EXPECT_EQ(shown(), "item");
    EXPECT_FALSE(animator.IsShieldFlashing());

    int bullets[2];
    for (int& bullet : bullets) {
        enemy.ExpectBullet(&bullet, 10.0);
        enemy.Hit(&bullet, 10.0, Powerups::PowerupType::None);
        EXPECT_TRUE(animator.IsShieldFlashing());
        runtime.Step(1.0f / 60.0f);
        EXPECT_EQ(shown(), "item_flash");
    }
    EXPECT_EQ(enemy.Health().Value(), 100.0);

    Frames(4);
    EXPECT_FALSE(animator.IsShieldFlashing());
    EXPECT_EQ(shown(), "item");

    // Once the pool's track entries exist, a flash from start to end allocates nothing.
    CountAllocations allocations;
    enemy.ExpectBullet(&bullets[0], 10.0);
    enemy.Hit(&bullets[0], 10.0, Powerups::PowerupType::None);
    Frames(4);
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_FALSE(animator.IsShieldFlashing());
}

}  // namespace
