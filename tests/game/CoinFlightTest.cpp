/*
 * Pays money out as flying coins and checks, frame by frame, what reaches the balance and when. A
 * payout is split into equal shares, one per coin; a coin credits its share partway through its
 * flight, then flies on to the target and returns to the pool. Each test builds its own
 * MoneyFixture, changes settings before StartAndLoad, pays out and then advances time. The balance
 * starts at 30, so the expected totals are 30 plus the shares credited so far.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "MoneyFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Audio/SoundPlayer.h"

using Coins::CoinController;
using Coins::MoneyManager;

namespace {

// Passing true includes inactive coins. Idle coins are inactive, so without it a pool at rest
// would look empty.
std::vector<CoinController*> AllCoins(const MoneyManager& manager) {
    std::vector<CoinController*> coins;
    manager.Object().GetComponentsInChildren(coins, true);
    return coins;
}

}  // namespace

TEST(CoinFlightTest, EachCoinCreditsItsShareAtItsActivationPointNotOnLanding) {
    MoneyFixture game;
    // Equal bounds take the chance out of the delay: the four coins leave at 0, 0.1, 0.2 and 0.3
    // s.
    game.settings.spreadDelayMin = game.settings.spreadDelayMax = 0.1f;
    MoneyManager& money = game.StartAndLoad();

    // An enemy worth 10 pays with 4 coins, 0.1 s apart.
    money.AddValueFromEnemy(10.0, {0.0f, 0.0f});
    ASSERT_EQ(money.ActiveCoins().size(), 1u) << "the first coin comes in the frame of the call";
    CoinController& first = *money.ActiveCoins().front();
    // 10 split over 4 coins is 2.5 each.
    EXPECT_EQ(first.Value(), 2.5);

    // Collects each distinct balance seen after a frame. A payout credited in one lump, or two
    // coins credited in the same frame, would leave a step out of the set.
    std::set<double> balances;
    for (int frame = 1; frame <= 120; ++frame) {
        game.Frames(1);
        balances.insert(money.ExactValue());
        // The last coin left at 0.3 s, so all four are in the air, while the first is still just
        // short of its credit.
        if (frame == 27) {  // 0.45 s
            EXPECT_EQ(money.ExactValue(), 30.0) << "no coin has reached its activation point";
            EXPECT_EQ(money.ActiveCoins().size(), 4u);
        }
        // The second coin runs 0.1 s behind the first, so this moment falls between their two
        // credits.
        if (frame == 33) {  // 0.55 s
            EXPECT_TRUE(first.Activated());
            EXPECT_EQ(money.ExactValue(), 32.5) << "only the first coin is past halfway";
        }
        // All four shares are in, yet the first coin has not landed: crediting must not take a
        // coin off the active list.
        if (frame == 57) {  // 0.95 s
            EXPECT_EQ(money.ExactValue(), 40.0);
            EXPECT_EQ(money.ActiveCoins().front(), &first) << "credited coins fly on to the icon";
        }
    }
    // Multiples of 2.5 are exact in binary, so the doubles can be compared without a tolerance.
    EXPECT_EQ(balances, (std::set<double>{30.0, 32.5, 35.0, 37.5, 40.0}));
    EXPECT_TRUE(money.ActiveCoins().empty());
    EXPECT_EQ(money.IdleCoinCount(), game.settings.poolSize);
}

TEST(CoinFlightTest, ADryPoolCreditsTheOldestCoinAtOnceAndReusesIt) {
    MoneyFixture game;
    game.settings.poolSize = 2;
    MoneyManager& money = game.StartAndLoad();
    const std::vector<CoinController*> pool = AllCoins(money);
    ASSERT_EQ(pool.size(), 2u);

    // Remembers which coin carried each payout. The newest coin is at the back of the active list,
    // so it is read right after the call.
    std::vector<CoinController*> carriers;
    for (double amount : {1.0, 2.0, 3.0, 4.0, 5.0}) {
        money.AddValueFromStarter(amount, 1, {0.0f, 0.0f});
        carriers.push_back(money.ActiveCoins().back());
    }
    // Payouts 1 and 2 use up the pool. Payout 3 takes the first coin and credits its 1, payout 4
    // takes the second and credits its 2, payout 5 takes the first again and credits its 3: 30 + 1
    // + 2 + 3 = 36.
    EXPECT_EQ(money.ExactValue(), 36.0) << "the first three payouts were finished early";
    EXPECT_EQ(carriers[2], carriers[0]);
    EXPECT_EQ(carriers[3], carriers[1]);
    EXPECT_EQ(carriers[4], carriers[0]);
    // The list runs from oldest to newest, so the coin carrying 4 comes before the one carrying 5.
    EXPECT_EQ(money.ActiveCoins(), (std::vector<CoinController*>{carriers[3], carriers[4]}));
    EXPECT_EQ(money.IdleCoinCount(), 0);

    game.RunSeconds(1.5f);
    EXPECT_EQ(money.ExactValue(), 45.0) << "every payout credited in full, exactly once";
    EXPECT_EQ(money.IdleCoinCount(), 2);
    EXPECT_EQ(AllCoins(money), pool) << "the pool never grows";
}

TEST(CoinFlightTest, ARecycledCoinThatHasCreditedDoesNotCreditAgain) {
    MoneyFixture game;
    game.settings.poolSize = 1;
    MoneyManager& money = game.StartAndLoad();
    money.AddValueFromStarter(4.0, 1, {0.0f, 0.0f});
    // Long enough for the coin to credit its 4, too short for it to land, so the next payout has
    // to recycle a coin in flight.
    game.RunSeconds(0.6f);
    ASSERT_EQ(money.ExactValue(), 34.0);
    money.AddValueFromStarter(8.0, 2, {0.0f, 0.0f});
    // The 8 is split into two shares of 4 for a pool of one. The first share takes the coin that
    // has already credited and adds nothing; the second takes it again and credits the first
    // share, 34 + 4 = 38. A repeated credit of the old 4 would show 42 here.
    EXPECT_EQ(money.ExactValue(), 38.0) << "the second coin finished the first share of 4";
    game.RunSeconds(1.5f);
    EXPECT_EQ(money.ExactValue(), 42.0);
}

TEST(CoinFlightTest, CoinsKeepFlyingAndCreditingWhileTheGameIsPaused) {
    MoneyFixture game;
    MoneyManager& money = game.StartAndLoad();
    // Game time stands still from here on, so the coins can only move on unscaled time.
    game.runtime.GetTime().SetTimeScale(0.0f);
    money.AddValueFromReward(9.0, {1.0f, 1.0f});
    game.RunSeconds(1.5f);
    EXPECT_EQ(money.ExactValue(), 39.0);
    EXPECT_TRUE(money.ActiveCoins().empty());
}

TEST(CoinFlightTest, CoinsScatterAroundTheSourceAndLandOnTheTarget) {
    MoneyFixture game;
    game.settings.coinOffsetOnBoss = {0.0f, 0.5f};
    game.settings.coinSpreadOnBoss = 0.3f;
    MoneyManager& money = game.StartAndLoad();

    // Without delays the whole payout leaves in the frame of the call.
    money.AddValueFromBoss(60.0, {1.0f, 2.0f});
    ASSERT_EQ(money.ActiveCoins().size(), 6u);
    std::set<std::pair<float, float>> starts;
    for (CoinController* coin : money.ActiveCoins()) {
        const engine::Vector3 start = coin->GetTransform().Position();
        // The scatter is centred on the source plus the boss offset, (1, 2) + (0, 0.5) = (1, 2.5),
        // with the spread as its radius. The small extra allows for float rounding.
        EXPECT_LE(engine::Vector2::Distance(start.XY(), {1.0f, 2.5f}), 0.3f + 1e-5f);
        EXPECT_EQ(coin->Value(), 10.0);
        starts.insert({start.x, start.y});
    }
    EXPECT_GT(starts.size(), 1u) << "coins start at scattered points";

    // A copy, because the active list empties as the coins land.
    const std::vector<CoinController*> flown = money.ActiveCoins();
    game.RunSeconds(1.5f);
    for (CoinController* coin : flown) {
        const engine::Vector3 end = coin->GetTransform().Position();
        EXPECT_NEAR(end.x, 2.0f, 1e-4f);
        EXPECT_NEAR(end.y, 8.0f, 1e-4f);
        EXPECT_FALSE(coin->Object().ActiveSelf()) << "a landed coin waits in the pool";
    }
    EXPECT_EQ(money.ExactValue(), 90.0);
}

TEST(CoinFlightTest, AFlightFadesAndGrowsInThenSettlesToFullSizeOnTheWay) {
    MoneyFixture game;
    MoneyManager& money = game.StartAndLoad();
    money.AddValueFromStarter(1.0, 1, {-2.0f, 0.0f});
    CoinController& coin = *money.ActiveCoins().front();
    engine::Transform& transform = coin.GetTransform();
    EXPECT_EQ(coin.Renderer().color.a, 0.0f);
    EXPECT_EQ(transform.LocalScale().x, 0.0f);

    game.RunSeconds(0.25f);
    EXPECT_FLOAT_EQ(coin.Renderer().color.a, 1.0f);
    EXPECT_NEAR(transform.LocalScale().x, 0.5f, 0.02f) << "grown to its start size";
    // Grown in, it has burst out from where it was paid.
    const engine::Vector2 burst = transform.Position().XY();
    // The direction of the burst is not fixed, so only its length is checked.
    const float out = engine::Vector2::Distance(burst, {-2.0f, 0.0f});
    EXPECT_GT(out, 0.3f);
    EXPECT_LT(out, 0.65f);
    game.RunSeconds(0.25f);
    // A third of the straight line from there to (2, 8), halfway from 0.5 to 1 in size.
    const engine::Vector2 third = burst + (engine::Vector2{2.0f, 8.0f} - burst) * (1.0f / 3.0f);
    // The margin leaves room for a path that bends a little off the straight line.
    EXPECT_LT(engine::Vector2::Distance(transform.Position().XY(), third), 0.1f);
    EXPECT_NEAR(transform.LocalScale().x, 0.666f, 0.02f);
    game.RunSeconds(0.45f);
    // At 0.95 s, 0.7 of the 0.75 s after the burst have passed, so the size is 0.5 + 0.5 × 0.7 /
    // 0.75, about 0.967.
    EXPECT_NEAR(transform.LocalScale().x, 0.966f, 0.02f);
}

// The coins of one payout burst out each its own way, and choosing the ways draws nothing from
// the runtime's random numbers, which play's outcomes come from: a coin draws its size and its
// flight time, and the draw after it is the one play would have had without the burst.
TEST(CoinFlightTest, CoinsBurstOutEachTheirOwnWayWithoutDrawingOnPlaysRandomNumbers) {
    MoneyFixture game;
    game.settings.totalDurationMax = 1.2f;
    MoneyManager& money = game.StartAndLoad();
    // A copy of the generator makes the two expected draws on its own. If the coin draws once more
    // or once less, the next raw values differ.
    engine::Random expected = game.runtime.GetRandom();
    expected.Range(game.settings.minSize, game.settings.maxSize);
    expected.Range(game.settings.totalDurationMin, game.settings.totalDurationMax);
    CoinController& lone = *AllCoins(money).front();
    // Started directly and not through a payout, so nothing the manager might draw enters the
    // comparison.
    lone.Activate(1.0, {0.0f, 0.0f});
    EXPECT_EQ(game.runtime.GetRandom().NextU64(), expected.NextU64());
    lone.Deactivate();

    money.AddValueFromBoss(60.0, {0.0f, 0.0f});
    const std::vector<CoinController*> coins = money.ActiveCoins();
    std::vector<engine::Vector2> starts;
    for (CoinController* coin : coins) {
        starts.push_back(coin->GetTransform().Position().XY());
    }
    game.RunSeconds(0.2f);
    std::vector<engine::Vector2> ways;
    for (size_t i = 0; i < coins.size(); ++i) {
        // Measured from each coin's own start, or the scatter of the starts would pass for
        // different directions.
        const engine::Vector2 way = coins[i]->GetTransform().Position().XY() - starts[i];
        EXPECT_GT(way.Length(), 0.2f) << "coin " << i << " bursts out";
        for (const engine::Vector2 other : ways) {
            // The dot product of two unit vectors is the cosine of their angle; below 0.95 means
            // more than about 18 degrees apart.
            EXPECT_LT(engine::Vector2::Dot(way.Normalized(), other.Normalized()), 0.95f)
                << "coin " << i << " goes a way of its own";
        }
        ways.push_back(way);
    }
}

TEST(CoinFlightTest, APayoutOfNoCoinsPaysNothing) {
    MoneyFixture game;
    MoneyManager& money = game.StartAndLoad();
    // With no coin to carry it the amount is dropped; it is not credited at once instead.
    money.AddValueFromStarter(50.0, 0, {0.0f, 0.0f});
    money.AddValueFromStarter(50.0, -2, {0.0f, 0.0f});
    game.RunSeconds(1.5f);
    EXPECT_TRUE(money.ActiveCoins().empty());
    EXPECT_EQ(money.ExactValue(), 30.0);
}

TEST(CoinFlightTest, ACoinPopsOnSpawnAndDingsWhenItCredits) {
    MoneyFixture game;
    const std::filesystem::path sounds =
        std::filesystem::path(TIERFALL_CONTENT_DIR) / "sounds" / "sounds.json";
    // LoadContent returns its error as text, and an empty text means success.
    ASSERT_EQ(game.runtime.Audio().LoadContent(sounds), "");
    engine::Result<SoundLibrary> library = SoundLibrary::Load(sounds);
    ASSERT_TRUE(library.Ok()) << library.Error();
    game.settings.popSound = library.Value().Find("CoinPop");
    game.settings.collectSound = library.Value().Find("CoinCollect");
    ASSERT_NE(game.settings.popSound, nullptr);
    ASSERT_NE(game.settings.collectSound, nullptr);
    AudioManager& audio = game.runtime.CreateObject("AudioManager")
                              .AddComponent<AudioManager>(AudioSettings{4, "Sound", {}});
    audio.Initialize();
    MoneyManager& money = game.StartAndLoad();

    auto playing = [&audio] {
        std::vector<std::string> clips;
        for (SoundPlayer* player : audio.ActiveSounds()) {
            clips.push_back(player->Source().Clip()->Name());
        }
        return clips;
    };
    money.AddValueFromStarter(1.0, 1, {0.0f, 0.0f});
    EXPECT_EQ(playing(), std::vector<std::string>{"CoinPop"});
    game.RunSeconds(0.55f);
    ASSERT_EQ(money.ExactValue(), 31.0);
    // Only the newest sound is checked, so it does not matter whether the pop is still playing.
    EXPECT_EQ(playing().back(), "CoinCollect");
}
