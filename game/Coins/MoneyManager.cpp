#include "game/Coins/MoneyManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/Coins/CoinController.h"
#include "game/Coins/MoneySettings.h"
#include "game/Systems/BalanceSettings.h"
#include "game/Systems/SaveCheck.h"
#include "game/Tools/DecimalText.h"

namespace Coins {

namespace {

// The developer money control's factor.
constexpr double kCheatFactor = 100.0;

// A uniform point of the unit disc, from the game's seeded generator.
engine::Vector2 RandomInsideUnitCircle(engine::Random& random) {
    const float angle = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float radius = std::sqrt(random.Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

}  // namespace

MoneyManager::MoneyManager(const MoneySettings& settings, const BalanceSettings& balance,
                           engine::Transform& coinUITarget, CoinTemplate coinTemplate)
    : coinUITarget_(coinUITarget),
      settings_(settings),
      balance_(balance),
      coinTemplate_(std::move(coinTemplate)) {}

MoneyManager::~MoneyManager() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void MoneyManager::Initialize() {
    instance_ = this;
    CreatePool();
    targetReached_ = CoinController::OnTargetReached.Subscribe(
        [this](CoinController& coin) { OnCoinReachedTarget(coin); });
}

void MoneyManager::CreatePool() {
    const int size = std::max(settings_.poolSize, 1);
    pool_.assign(static_cast<size_t>(size), nullptr);
    poolHead_ = 0;
    poolCount_ = 0;
    activeCoins_.clear();
    // Never more coins in flight than the pool holds.
    activeCoins_.reserve(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
        CoinController& coin = coinTemplate_(Object());
        coin.Initialize("Coin (" + std::to_string(i) + ")", coinUITarget_, settings_);
        pool_[static_cast<size_t>(i)] = &coin;
        ++poolCount_;
    }
}

void MoneyManager::Start() {
    EnsureLoaded();
}

// The saved balance is read on the first frame, or earlier when something changes it before
// then: a change made on a balance of 0 that was never loaded would overwrite the saved one.
void MoneyManager::EnsureLoaded() {
    if (loaded_) {
        return;
    }
    loaded_ = true;
    engine::Runtime& runtime = engine::Runtime::Current();
    const std::string fallback = DecimalText::Write(balance_.startMoney);
    const std::string text = runtime.Prefs().GetString(SaveKey, fallback);
    std::optional<double> saved = DecimalText::Read(text);
    // Only this class writes the key, and never a negative balance; anything else is damage,
    // and a new game's balance is better than none.
    if (!saved || *saved < 0.0) {
        runtime.GetLog().Error("Saved money \"" + text + "\" is not a balance; starting from " +
                               fallback);
        saved = DecimalText::Read(fallback);
    }
    value_ = saved.value_or(0.0);
    UpdateMoney();
}

bool MoneyManager::AcceptAmount(double amount, std::string_view operation) const {
    if (std::isfinite(amount) && amount >= 0.0) {
        return true;
    }
    engine::Runtime::Current().GetLog().Error("MoneyManager." + std::string(operation) +
                                              " refused the amount " + DecimalText::Write(amount));
    return false;
}

void MoneyManager::AddValue(double amount) {
    if (!AcceptAmount(amount, "AddValue")) {
        return;
    }
    EnsureLoaded();
    ChangeValue(value_ + amount);
}

void MoneyManager::SubtractValue(double amount) {
    if (!AcceptAmount(amount, "SubtractValue")) {
        return;
    }
    EnsureLoaded();
    ChangeValue(std::max(0.0, value_ - amount));
}

void MoneyManager::SetValue(double value) {
    if (!AcceptAmount(value, "SetValue")) {
        return;
    }
    EnsureLoaded();
    ChangeValue(value);
}

void MoneyManager::CheatMoney() {
    EnsureLoaded();
    SetValue(value_ * kCheatFactor);
}

void MoneyManager::ChangeValue(double value) {
    if (!std::isfinite(value)) {
        engine::Runtime::Current().GetLog().Error("MoneyManager: the balance would overflow");
        return;
    }
    // Adding or taking nothing (or taking from an empty balance) is no change to announce.
    if (value != value_) {
        value_ = value;
        UpdateMoney();
    }
}

// The whole-unit balance is the floor of the balance as saved (15 significant digits), so the
// running game shows and spends what a restart would load, and the shares of a payout add up to
// whole coins: ten shares of 0.1 make 0.9999999999999999, saved as "1", and so count as 1.
void MoneyManager::UpdateMoney() {
    DecimalText::Write(value_, savedText_);
    engine::Runtime::Current().Prefs().SetString(SaveKey, savedText_);
    displayValue_ = std::floor(DecimalText::Read(savedText_).value_or(value_));
    OnMoneyUpdated.Raise(displayValue_);
}

void MoneyManager::AddValueFromEnemy(double amount, engine::Vector2 hitpoint) {
    const int count = engine::Runtime::Current().GetRandom().Range(settings_.coinCountOnEnemyMin,
                                                                   settings_.coinCountOnEnemyMax);
    StartPayout(amount, hitpoint + settings_.coinOffsetOnEnemy, count, settings_.coinSpreadOnEnemy,
                "AddValueFromEnemy");
}

void MoneyManager::AddValueFromBoss(double amount, engine::Vector2 hitpoint) {
    StartPayout(amount, hitpoint + settings_.coinOffsetOnBoss, settings_.coinCountOnBoss,
                settings_.coinSpreadOnBoss, "AddValueFromBoss");
}

void MoneyManager::AddValueFromReward(double amount, engine::Vector2 point) {
    StartPayout(amount, point + settings_.coinOffsetOnReward, settings_.coinCountOnReward,
                settings_.coinSpreadOnReward, "AddValueFromReward");
}

void MoneyManager::AddValueFromStarter(double amount, int coinCount, engine::Vector2 point) {
    StartPayout(amount, point + settings_.coinOffsetOnStarter, coinCount,
                settings_.coinSpreadOnStarter, "AddValueFromStarter");
}

void MoneyManager::StartPayout(double amount, engine::Vector2 position, int count, float spread,
                               std::string_view operation) {
    if (!AcceptAmount(amount, operation) || count <= 0) {
        return;
    }
    StartRoutine(AddValueWithCoins(amount, position, count, spread));
}

engine::Routine MoneyManager::AddValueWithCoins(double amount, engine::Vector2 position, int count,
                                                float spread) {
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::Random& random = runtime.GetRandom();
    const double share = amount / count;
    // Not reset between coins: a negative remainder carries over, so delays shorter than a
    // frame bring several coins in one frame.
    float timer = 0.0f;
    for (int i = 0; i < count; ++i) {
        while (timer > 0.0f) {
            timer -= runtime.GetTime().UnscaledDeltaTime();
            co_await engine::NextFrame{};
        }
        CoinController& coin = GetNewCoinController();
        coin.Activate(share, position + RandomInsideUnitCircle(random) * spread);
        activeCoins_.push_back(&coin);
        timer += random.Range(settings_.spreadDelayMin, settings_.spreadDelayMax);
    }
}

CoinController& MoneyManager::GetNewCoinController() {
    if (poolCount_ == 0) {
        RecycleOldCoin();
    }
    CoinController& coin = *pool_[static_cast<size_t>(poolHead_)];
    poolHead_ = (poolHead_ + 1) % static_cast<int>(pool_.size());
    --poolCount_;
    return coin;
}

// The oldest coin in flight pays its share now, as at its activation point, and is reused, so
// a payout never waits for coins and never loses any amount.
void MoneyManager::RecycleOldCoin() {
    CoinController& oldest = *activeCoins_.front();
    oldest.ForceActivation();
    ReturnToPool(oldest);
}

void MoneyManager::OnCoinReachedTarget(CoinController& coin) {
    if (std::find(activeCoins_.begin(), activeCoins_.end(), &coin) != activeCoins_.end()) {
        ReturnToPool(coin);
    }
}

void MoneyManager::ReturnToPool(CoinController& coin) {
    coin.Deactivate();
    std::erase(activeCoins_, &coin);
    const int size = static_cast<int>(pool_.size());
    pool_[static_cast<size_t>((poolHead_ + poolCount_) % size)] = &coin;
    ++poolCount_;
}

void MoneyManager::CheckSave(SaveCheck& check) {
    const std::optional<std::string> text = check.Text(SaveKey);
    if (!text) {
        return;
    }
    const std::optional<double> balance = DecimalText::Read(*text);
    if (!balance || !std::isfinite(*balance) || *balance < 0.0) {
        check.Problem("\"Money\" \"" + *text + "\" is not a balance");
    }
}

}  // namespace Coins
