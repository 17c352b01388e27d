/*
 * Drives pooled enemies from lending to return: one is spawned with the stats of its kind, then
 * dies, is despawned or walks off the path, and must be idle again exactly once. The first tests
 * work on the pool alone and set `balance` before Start() where the size matters, since the pool
 * is built from it. The later ones add a money manager and record the static EnemyController
 * events, to tie each way out to what it pays. Those events outlive any single test, so a handler
 * left behind would be called in the next one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "EnemyFixture.h"
#include "MoneyFixture.h"
#include "game/Coins/MoneyManager.h"

namespace {

// Protected inheritance still lets the TEST_F bodies use the fixture's members, because each of
// them is a class derived from this one.
class EnemyPoolTest : public ::testing::Test, protected EnemyFixture {};

TEST_F(EnemyPoolTest, CreatesTheBalancesCountOfIdleNamedEnemies) {
    balance = PoolOf(13);
    Start();
    ASSERT_EQ(manager->PoolSize(), 13);
    EXPECT_EQ(manager->IdleCount(), 13);
    const auto& children = manager->Object().Children();
    ASSERT_EQ(children.size(), 13u);
    // Child order and Enemies() order must agree, as the other tests use the index in Enemies() to
    // tell which enemy was lent.
    for (size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i]->Name(), "Enemy (" + std::to_string(i) + ")");
        EXPECT_FALSE(children[i]->ActiveSelf());
        EXPECT_EQ(manager->GetController(*children[i]), manager->Enemies()[i]);
    }
    // An object outside the pool gives null rather than some enemy.
    EXPECT_EQ(manager->GetController(runtime.CreateObject("Stranger")), nullptr);
    EXPECT_EQ(EnemyManager::Instance(), manager);
}

TEST_F(EnemyPoolTest, LendsFirstInFirstOutAndTakesBackAtTheTail) {
    balance = PoolOf(3);
    Start();
    EnemyController& a = Spawn(basic);
    EnemyController& b = Spawn(basic);
    EXPECT_EQ(&a, manager->Enemies()[0]);
    EXPECT_EQ(&b, manager->Enemies()[1]);
    EXPECT_TRUE(a.Object().ActiveSelf());
    EXPECT_TRUE(a.CanTakeDamage());
    EXPECT_EQ(manager->IdleCount(), 1);

    // With three enemies the idle queue holds only [2] here. Handing back enemy 0 makes it [2, 0],
    // so the next two spawns must give 2 and then 0.
    manager->DespawnEnemy(a);
    EXPECT_FALSE(a.Object().ActiveSelf());
    // The third enemy waited longer than the one just handed back.
    EXPECT_EQ(&Spawn(basic), manager->Enemies()[2]);
    EXPECT_EQ(&Spawn(basic), &a);
    // Four spawns were served by three objects, so the returned one was reused and none was
    // created.
    EXPECT_EQ(manager->Object().Children().size(), 3u);
}

TEST_F(EnemyPoolTest, AnEnemyHandedBackTwiceIsLentOnlyOnce) {
    balance = PoolOf(3);
    Start();
    EnemyController& a = Spawn(basic);
    manager->DespawnEnemy(a);
    // The second return must change nothing. If it queued the enemy again, IdleCount() would be 4
    // and two spawns could hand out the same object.
    manager->DespawnEnemy(a);
    EXPECT_EQ(manager->IdleCount(), 3);
    // The set drops equal pointers, so a size of 3 proves that the three spawns gave three
    // different enemies.
    std::set<EnemyController*> lent{&Spawn(basic), &Spawn(basic), &Spawn(basic)};
    EXPECT_EQ(lent.size(), 3u);
    EXPECT_EQ(manager->IdleCount(), 0);
}

TEST_F(EnemyPoolTest, ActivationTakesTheLookAndStatsOfItsKind) {
    Start();
    EnemyController& regular = *manager->SpawnEnemy(look, 2.0f, 1);
    // Compares addresses: the enemy refers to the caller's stats object, which therefore has to
    // live as long as the enemy uses it.
    EXPECT_EQ(regular.Stats(), &basic);
    EXPECT_EQ(regular.SkinName(), "basic_green");
    EXPECT_DOUBLE_EQ(regular.Health().Value(), 100.0);
    EXPECT_FLOAT_EQ(regular.Movement().Distance(), 2.0f);
    EnemyController& boss = Spawn(fat, 3.0f);
    EXPECT_EQ(boss.SkinName(), "boss_skin");
    // A variation the wave loop has not given stats yet spawns nothing.
    EnemyVariation unset;
    EXPECT_EQ(manager->SpawnEnemy(unset, 1.0f, 1), nullptr);
    // Only the two successful spawns took an enemy; the refused one must not use up an idle one.
    EXPECT_EQ(manager->IdleCount(), manager->PoolSize() - 2);
}

// Every enemy out: one still fading after its death is cut short and reused, since its death
// was counted already; when all are alive nothing spawns and the pool does not grow.
TEST_F(EnemyPoolTest, AnEmptyPoolReusesTheFirstFadingEnemyElseSpawnsNothing) {
    balance = PoolOf(2);
    Start();
    EnemyController& first = Spawn(basic);
    EnemyController& second = Spawn(basic);
    // Visuals that fade: the enemies stay out until the fade ends.
    engine::ScopedConnection fadeFirst = first.OnDeath.Subscribe([] {});
    // A subscriber to OnDeath is enough to keep a dead enemy out of the pool. The connections are
    // named variables because a temporary would be dropped at the end of its statement, and the
    // enemies would then return as soon as they died.
    engine::ScopedConnection fadeSecond = second.OnDeath.Subscribe([] {});

    // Both enemies are alive, so there is nothing to cut short: the result is null and the reason
    // goes to the log.
    EXPECT_EQ(manager->SpawnEnemy(basic, 1.0f, 1), nullptr);
    EXPECT_EQ(runtime.GetLog().Lines().back().text,
              "EnemyManager: all 2 enemies are alive; the spawn is skipped");
    EXPECT_EQ(manager->Object().Children().size(), 2u);

    // The second enemy is killed first on purpose. It is then the first one reused, which shows
    // that the order of deaths decides and not the order in the pool.
    second.Hit(500.0, Powerups::PowerupType::None, false, false);
    first.Hit(500.0, Powerups::PowerupType::None, false, false);
    EnemyController* reused = manager->SpawnEnemy(cop, 1.0f, 1);
    EXPECT_EQ(reused, &second);
    // Reuse has to bring a dead enemy fully back: it takes damage again and carries the stats of
    // the new kind.
    EXPECT_TRUE(second.CanTakeDamage());
    EXPECT_EQ(second.Stats(), &cop);
    EXPECT_EQ(manager->SpawnEnemy(basic, 1.0f, 1), &first);
    EXPECT_EQ(manager->Object().Children().size(), 2u);
}

TEST_F(EnemyPoolTest, ManagerTeardownLeavesNoHandlerOnTheStaticEvents) {
    Start();
    // Exactly one handler also shows that no earlier test left its own on this static event.
    EXPECT_EQ(EnemyController::OnEnemyDeath.HandlerCount(), 1u);
    manager->Object().Destroy();
    // Destruction is checked after a frame has run. The handler counts must then be zero, or a
    // later event would call into a manager that no longer exists.
    runtime.Step(kFrame);
    EXPECT_EQ(EnemyManager::Instance(), nullptr);
    EXPECT_EQ(EnemyController::OnEnemyDeath.HandlerCount(), 0u);
    EXPECT_EQ(EnemyController::OnPathEndReached.HandlerCount(), 0u);
    EXPECT_EQ(EnemyController::OnDeathAnimationFinished.HandlerCount(), 0u);
}

// The road of one kill and the road of one enemy that walks off the path, with money listening.
class EnemyLifeTest : public EnemyPoolTest {
protected:
    Coins::MoneySettings moneySettings = MoneyFixture::TestSettings();
    BalanceSettings moneyBalance = MoneyFixture::StartMoney(0.0);
    engine::SpriteCatalog sprites;
    Coins::MoneyManager* money = nullptr;
    // Declared before the connections below, so they are destroyed after them: the handlers are
    // disconnected while the lists they write to still exist.
    std::vector<EnemyController*> deaths, ends, faded;
    engine::ScopedConnection deathSeen, endSeen, fadeSeen;

    // The money manager is initialized before the pool starts, and the recording handlers come
    // last. The closing frame lets the new objects run once before a test begins.
    void SetUp() override {
        engine::SceneObject& icon = runtime.CreateObject("Money Icon");
        money = &runtime.CreateObject("MoneyManager")
                     .AddComponent<Coins::MoneyManager>(
                         moneySettings, moneyBalance, icon.GetTransform(),
                         [this](engine::SceneObject& parent) -> Coins::CoinController& {
                             return Coins::CoinController::CreateFromTemplate(parent, moneySettings,
                                                                              sprites);
                         });
        money->Initialize();
        Start();
        // Subscribed after the pool, as the wave loop is.
        deathSeen = EnemyController::OnEnemyDeath.Subscribe(
            [this](EnemyController& e) { deaths.push_back(&e); });
        endSeen = EnemyController::OnPathEndReached.Subscribe(
            [this](EnemyController& e) { ends.push_back(&e); });
        fadeSeen = EnemyController::OnDeathAnimationFinished.Subscribe(
            [this](EnemyController& e) { faded.push_back(&e); });
        runtime.Step(kFrame);
    }
};

TEST_F(EnemyLifeTest, AKilledEnemyPaysItsValueAndReturnsAfterItsFade) {
    EnemyController& enemy = Spawn(basic);
    bool fading = false;
    engine::ScopedConnection visuals = enemy.OnDeath.Subscribe([&fading] { fading = true; });
    // 60 of the 100 health goes here and leaves 40, so no death may be reported yet; the next hit
    // of 40 brings it to exactly zero.
    enemy.Hit(60.0, Powerups::PowerupType::None, false, true);
    EXPECT_TRUE(deaths.empty());
    enemy.Hit(40.0, Powerups::PowerupType::None, false, true);

    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_TRUE(fading);
    EXPECT_FALSE(enemy.CanTakeDamage());
    EXPECT_FALSE(enemy.DetectCollider().Enabled());
    // Dead but still fading: out of the pool, standing where it died.
    EXPECT_TRUE(enemy.Object().ActiveSelf());
    const float where = enemy.Movement().Distance();
    Frames(4);
    EXPECT_FLOAT_EQ(enemy.Movement().Distance(), where);
    EXPECT_EQ(manager->IdleCount(), manager->PoolSize() - 1);

    // Ends the fade by hand. Only this call returns the enemy to the pool, as the idle count one
    // line earlier is still one short.
    enemy.DeathAnimationFinished();
    EXPECT_EQ(faded.size(), 1u);
    EXPECT_FALSE(enemy.Object().ActiveSelf());
    EXPECT_EQ(manager->IdleCount(), manager->PoolSize());
    // The payment travels as coins, so it needs some frames to arrive. The money starts at 0,
    // which makes the total equal to the value of this one enemy.
    Frames(16);
    EXPECT_NEAR(money->ExactValue(), basic.value, 1e-9);
    EXPECT_TRUE(ends.empty());
}

// Nobody subscribes to this enemy's OnDeath, so there is no fade to wait for: death, end of fade
// and return all happen inside the one Hit() call, before any frame runs.
TEST_F(EnemyLifeTest, AnEnemyWithoutVisualsReturnsAtItsDeath) {
    EnemyController& enemy = Spawn(fat);
    enemy.Hit(100.0, Powerups::PowerupType::None, false, true);
    ASSERT_EQ(deaths.size(), 1u);
    ASSERT_EQ(faded.size(), 1u);
    EXPECT_FALSE(enemy.Object().ActiveSelf());
    EXPECT_EQ(manager->IdleCount(), manager->PoolSize());
    Frames(16);
    EXPECT_NEAR(money->ExactValue(), fat.value, 1e-9);
}

TEST_F(EnemyLifeTest, AnEnemyPastThePathEndReturnsAtOnceWithoutPaying) {
    basic.speed = 4.0f;
    // Starts one unit short of the end, so that at a speed of 4 the enemy crosses it within the
    // four frames below.
    EnemyController& enemy = Spawn(basic, kPathLength - 1.0f);
    Frames(4);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends.front(), &enemy);
    EXPECT_FALSE(enemy.Object().ActiveSelf());
    EXPECT_EQ(manager->IdleCount(), manager->PoolSize());
    EXPECT_TRUE(deaths.empty());
    // Waits as long as the paying tests do, so that a coin sent by mistake would have had time to
    // show up in the money.
    Frames(16);
    EXPECT_EQ(money->ExactValue(), 0.0);
    EXPECT_TRUE(money->ActiveCoins().empty());
}

TEST_F(EnemyLifeTest, AWipedEnemyTakesNoMoreDamageFromBulletsInFlight) {
    EnemyController& enemy = Spawn(basic);
    int bullet = 0;
    // The bullet is identified by an address alone, so the address of a local int is enough here.
    // The expected 100 damage would kill the enemy if it still counted.
    enemy.ExpectBullet(&bullet, 100.0);
    manager->DespawnEnemy(enemy);
    EXPECT_FALSE(enemy.CanTakeDamage());
    enemy.Hit(&bullet, 100.0, Powerups::PowerupType::None);
    EXPECT_TRUE(deaths.empty());
    // Still exactly full: the late hit neither killed the idle enemy nor returned it a second
    // time.
    EXPECT_EQ(manager->IdleCount(), manager->PoolSize());
}

}  // namespace
