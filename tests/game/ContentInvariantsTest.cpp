// What the shipped designer data must keep true for the game to play as built: the numbers that
// other tests would otherwise pin. A balance or art change that breaks one of these breaks only
// this suite, and its message says which promise the data no longer keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/path/PolylinePath.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Bullet/BulletLibrary.h"
#include "game/Coins/MoneySettings.h"
#include "game/Enemy/EnemySettings.h"
#include "game/Powerups/PowerupSettings.h"
#include "game/Scene/BoardLayout.h"
#include "game/Scene/GameContent.h"
#include "game/Systems/BalanceSettings.h"
#include "game/Tower/TowerSettings.h"
#include "game/Tower/TowerSetup.h"

namespace {

const std::filesystem::path kContent = TIERFALL_CONTENT_DIR;

TEST(ContentInvariantsTest, TowerLooksRiseFromOneToFourBarrelsThatShareTheTierDamage) {
    // The order of loading is fixed: bullets are resolved against the sounds, and towers against
    // the bullets.
    auto sounds = SoundLibrary::Load(kContent / "sounds" / "sounds.json");
    ASSERT_TRUE(sounds.Ok()) << sounds.Error();
    auto library = BulletLibrary::Load(kContent / "settings" / "Bullets.json", sounds.Value());
    ASSERT_TRUE(library.Ok()) << library.Error();
    auto setups = TowerSetup::LoadAll(kContent / "Towers", library.Value());
    ASSERT_TRUE(setups.Ok()) << setups.Error();

    const std::vector<TowerSetup>& list = setups.Value();
    // Stops the test on a short list, since front and back below need at least one look.
    ASSERT_GE(list.size(), 5u);
    EXPECT_EQ(list.front().BulletPoints().size(), 1u);
    EXPECT_EQ(list.back().BulletPoints().size(), 4u);
    for (size_t i = 0; i < list.size(); ++i) {
        // A look's ID has to equal its place in the list.
        EXPECT_EQ(list[i].ID(), static_cast<int>(i));
        if (i > 0) {
            // Equal counts are allowed, so neighbouring looks may share a number of barrels, but a
            // later look never has fewer.
            EXPECT_GE(list[i].BulletPoints().size(), list[i - 1].BulletPoints().size());
        }
        // Starts afresh for each look, as the shares add up to one whole within a look: four
        // barrels of 0.25 pass, four of 0.3 do not.
        double total = 0.0;
        for (const PointData& point : list[i].BulletPoints()) {
            total += point.damage;
            EXPECT_NE(point.bullet, nullptr);
            // Keeps the ids below 4, the barrel count of the last look.
            EXPECT_LT(point.pointID, 4);
        }
        // The tolerance is for decimal shares such as 0.1, which have no exact binary form.
        EXPECT_NEAR(total, 1.0, 1e-9) << "look " << i;
    }

    auto settings = TowerSettings::Load(kContent / "settings" / "TowerSettings.json");
    ASSERT_TRUE(settings.Ok()) << settings.Error();
    EXPECT_GT(settings.Value().aimMaxSpeed, 0.0f);
    EXPECT_FALSE(settings.Value().textOffsets.empty());
}

TEST(ContentInvariantsTest, BalanceCyclesBossesPricesAndFallBacks) {
    auto loaded = BalanceSettings::Load(TIERFALL_CONTENT_DIR);
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const BalanceSettings& balance = loaded.Value();
    EXPECT_EQ(balance.cycleLength, 10);
    // An ASSERT, because the loop below indexes four entries.
    ASSERT_EQ(balance.bossList.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Boss types count from 1 and the list from 0, so entry 0 holds type 1 and entry 3 holds
        // type 4.
        EXPECT_EQ(static_cast<int>(balance.bossList[static_cast<size_t>(i)].bossType), i + 1);
    }
    // The start money buys at least one tower at the first price.
    EXPECT_GE(balance.startMoney, balance.GetTowerPrice(balance.basicEnemyStats.value));
    // A failure from wave 3 on never sends the player back to wave 1.
    for (int wave = 3; wave <= 200; ++wave) {
        // With a cycle of 10, waves 10, 20, 30 and so on are boss waves.
        bool boss = wave % balance.cycleLength == 0;
        // The wave left after the loss, wave minus decrement, must be at least 2. At wave 3 only a
        // decrement of 1 passes: 3 - 1 = 2.
        EXPECT_LT(balance.GetLoseDecrement(wave, boss), wave - 1) << wave;
        // At least 1, so a failure always costs a wave.
        EXPECT_GE(balance.GetLoseDecrement(wave, boss), 1) << wave;
    }
    EXPECT_TRUE(balance.tierChance.totalChance == "100%");
}

TEST(ContentInvariantsTest, MoneyPoolHoldsABossesCoinsAndCoinsSound) {
    engine::Result<GameContent> content = GameContent::Load(kContent);
    ASSERT_TRUE(content.Ok()) << content.Error();
    const Coins::MoneySettings& money = content.Value().money;
    // A payout larger than the pool would recycle coins in flight and credit them early, cutting
    // their flights short.
    EXPECT_GE(money.poolSize, money.coinCountOnBoss) << "a boss's coins fit in the pool";
    EXPECT_NE(money.collectSound, nullptr);
    EXPECT_NE(money.popSound, nullptr);
}

TEST(ContentInvariantsTest, EnemiesSoundAndAreaHitsFindThem) {
    engine::Result<GameContent> content = GameContent::Load(kContent);
    ASSERT_TRUE(content.Ok()) << content.Error();
    const EnemySettings& enemies = content.Value().enemySettings;
    EXPECT_NE(enemies.enemyHitSound, nullptr);
    EXPECT_NE(enemies.bossDeflectSound, nullptr);
    // The area hits must find the enemies' detection colliders.
    const Powerups::PowerupSettings& powerups = content.Value().powerupSettings;
    // Bit n of the mask stands for layer n, so detectLayer 8 would need the bit 256. Other layers
    // may be in the mask too.
    EXPECT_NE(powerups.areaDamageFilter.layerMask & (1u << enemies.detectLayer), 0u);
    EXPECT_FALSE(powerups.areaDamageFilter.includeTriggers);
}

TEST(ContentInvariantsTest, BoardKeepsItsPadsOffTheRoadAndInsideThePlayfield) {
    auto loaded = BoardLayout::Load(kContent / "scene" / "board.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const BoardLayout& layout = loaded.Value();
    EXPECT_GE(layout.groundSlots.size(), 10u);
    EXPECT_LE(layout.groundSlots.size(), 20u);
    const engine::PolylinePath path(layout.pathPoints);
    // The playfield at 9:16: 10 units across, below the top band and above the panel.
    constexpr float kHalfHeight = 10.0f * 16.0f / 9.0f * 0.5f;
    constexpr float kPadRadius = 0.5f;
    // The band and panel sizes are in pixels at 108 to the unit. Half the height is 10 × 16 / 9 /
    // 2, about 8.89 units, so a band 216 pixels high would put the top at about 6.89.
    const float playfieldTop = kHalfHeight - layout.topBand.size.y / 108.0f;
    const float playfieldBottom = -kHalfHeight + layout.panel.size.y / 108.0f;
    for (size_t i = 0; i < layout.groundSlots.size(); ++i) {
        const engine::Vector2 p = layout.groundSlots[i].position;
        SCOPED_TRACE("ground slot " + std::to_string(i));
        // The path is the middle of the road, so a pad's centre must stay half a road width plus
        // its own radius away: with a road 1.2 wide, 0.6 + 0.5 = 1.1 units.
        EXPECT_GE(engine::Vector2::Distance(path.ClosestPoint(p), p),
                  layout.roadWidth * 0.5f + kPadRadius);
        EXPECT_LT(p.y + kPadRadius, playfieldTop);
        EXPECT_GT(p.y - kPadRadius, playfieldBottom);
        // 5 is half of the 10 units across; the absolute value covers the left and right edges in
        // one check.
        EXPECT_LT(std::fabs(p.x) + kPadRadius, 5.0f);
        // Looking only at earlier slots checks each pair once and never a slot against itself.
        // Pads may touch but not overlap.
        for (size_t j = 0; j < i; ++j) {
            EXPECT_GE(engine::Vector2::Distance(layout.groundSlots[j].position, p),
                      2.0f * kPadRadius);
        }
    }
    // The road starts above the playfield and its end stays on screen.
    EXPECT_GT(layout.pathPoints.front().y, playfieldTop);
    EXPECT_GT(layout.pathPoints.back().y, playfieldBottom);
    EXPECT_FALSE(layout.unlockSequence.empty());
    EXPECT_EQ(layout.panelSlots.size(), 5u);
}

TEST(ContentInvariantsTest, TheBulletPoolHoldsAHundred) {
    engine::Result<GameContent> content = GameContent::Load(kContent);
    ASSERT_TRUE(content.Ok()) << content.Error();
    // An exact value, so a larger pool fails as well as a smaller one.
    EXPECT_EQ(content.Value().bullets.PoolSize(), 100);
}

}  // namespace
