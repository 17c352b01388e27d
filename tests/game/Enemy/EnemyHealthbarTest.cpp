/*
 * Checks an enemy's health bar through its life: built hidden, activated with the enemy's stats,
 * popped in by the first damage, tweened to each new value and hidden again. SetValue takes the
 * remaining health, not the damage, and the bar shows it as a share of the 200 in the stats, both
 * in the filling's width and in its colour. Activate must come before the first SetValue, and
 * again for each new life.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/Enemy/EnemyHealthbar.h"
#include "game/Enemy/EnemyStats.h"
#include "game/Enemy/HealthbarSettings.h"

namespace {

engine::Color Red() {
    return {1.0f, 0.0f, 0.0f, 1.0f};
}
engine::Color Green() {
    return {0.0f, 1.0f, 0.0f, 1.0f};
}

class EnemyHealthbarTest : public ::testing::Test {
protected:
    // With this step the 0.5 s fill takes four frames and the 0.25 s pop two, so linear tweens
    // land on exact quarters and halves.
    static constexpr float kFrame = 1.0f / 8.0f;

    engine::Runtime runtime{{.echoLog = false}};
    // The static helpers below run as member initializers, before the bar is created from their
    // results.
    HealthbarSettings settings = TestSettings();
    engine::SpriteCatalog sprites = TestSprites();
    std::shared_ptr<EnemySetup> setup = TestSetup();
    EnemyStats stats{200.0, 5.0, 1.0f, BossType::None, setup};
    engine::SceneObject& enemy = runtime.CreateObject("Enemy");
    EnemyHealthbar& bar = EnemyHealthbar::Create(enemy, settings, sprites, 100);

    static HealthbarSettings TestSettings() {
        HealthbarSettings s;
        // Red at empty and green at full, so the colour gives the share directly: 0.75 is r 0.25,
        // g 0.75.
        s.colorLerp = engine::Gradient({{Red(), 0.0f}, {Green(), 1.0f}}, {});
        s.fillDuration = 0.5f;
        s.fillEasing = engine::Ease::Linear;
        s.scaleDuration = 0.25f;
        s.scaleEasing = engine::Ease::Linear;
        return s;
    }
    static engine::SpriteCatalog TestSprites() {
        engine::SpriteCatalog catalog;
        engine::Sprite fill;
        fill.name = "enemies/healthbar_fill";
        fill.pixelSize = {108.0f, 10.0f};
        fill.pivot = {0.0f, 0.5f};
        catalog.Add(fill);
        return catalog;
    }
    static std::shared_ptr<EnemySetup> TestSetup() {
        auto s = std::make_shared<EnemySetup>();
        s->healthbarPosition = {0.0f, 1.5f};
        s->healthbarScale = {2.0f, 1.0f};
        return s;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime.Step(kFrame);
        }
    }
    bool Shown() const { return bar.Object().ActiveSelf(); }
    // The filling's width is the x scale of its mask pivot, 1 when full.
    float FillFraction() const { return bar.maskPivot->LocalScale().x; }
};

TEST_F(EnemyHealthbarTest, BuildsHiddenWithTheFillingGrowingFromTheLeftEnd) {
    EXPECT_EQ(bar.Object().Parent(), &enemy);
    EXPECT_FALSE(Shown());
    // The pivot sits at the left end, so scaling it in x moves only the right end.
    EXPECT_FLOAT_EQ(bar.maskPivot->LocalPosition().x, -0.5f);
    ASSERT_TRUE(bar.fill->sprite.has_value());
    EXPECT_EQ(bar.fill->sprite->name, "enemies/healthbar_fill");
}

TEST_F(EnemyHealthbarTest, StaysHiddenUntilTheFirstDamageThenFollowsTheHealth) {
    bar.Activate(stats);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_EQ(bar.GetTransform().LocalPosition(), (engine::Vector3{0.0f, 1.5f, 0.0f}));
    // Activation sets the scale to zero, so that the first damage can pop the bar in to the
    // setup's scale.
    EXPECT_EQ(bar.GetTransform().LocalScale(), (engine::Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(bar.fill->color, Green());

    bar.SetValue(150.0);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(bar.IsVisible());
    // Long enough for both tweens: the pop ends after two frames, the fill after four at 150 / 200
    // = 0.75.
    Frames(4);
    EXPECT_EQ(bar.GetTransform().LocalScale(), (engine::Vector3{2.0f, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(FillFraction(), 0.75f);
    EXPECT_FLOAT_EQ(bar.fill->color.r, 0.25f);
    EXPECT_FLOAT_EQ(bar.fill->color.g, 0.75f);

    // A second hit tweens on from where the bar is, without popping it in again.
    bar.SetValue(50.0);
    // Halfway from 0.75 to 0.25 the filling stands at 0.5. A tween that restarted from full would
    // be at 0.625.
    Frames(2);
    EXPECT_EQ(bar.GetTransform().LocalScale(), (engine::Vector3{2.0f, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(FillFraction(), 0.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(FillFraction(), 0.25f);
    EXPECT_FLOAT_EQ(bar.fill->color.r, 0.75f);
}

// A value below zero on a full bar must not start the pop-in, or a bar would appear over an enemy
// that is already dying.
TEST_F(EnemyHealthbarTest, AKillingFirstHitNeverShowsTheBar) {
    bar.Activate(stats);
    bar.SetValue(-10.0);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(bar.IsVisible());
}

TEST_F(EnemyHealthbarTest, HidesAtZeroAndStartsFullAndHiddenInTheNextLife) {
    bar.Activate(stats);
    bar.SetValue(100.0);
    // One frame of four leaves the filling at 0.875 on its way to 0.5, so Hide interrupts a tween
    // that is still running.
    Frames(1);
    bar.Hide();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(bar.IsVisible());
    // The killed tweens no longer move the filling.
    const float frozen = FillFraction();
    // Enough time for the fill to have reached 0.5 had its tween lived on.
    Frames(4);
    EXPECT_FLOAT_EQ(FillFraction(), frozen);

    bar.Activate(stats);
    // No frame is stepped after Activate, so the reset to full must be immediate and not a tween.
    EXPECT_FLOAT_EQ(FillFraction(), 1.0f);
    EXPECT_EQ(bar.fill->color, Green());
    EXPECT_FALSE(Shown());
}

}  // namespace
