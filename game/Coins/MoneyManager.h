// The money balance, the game's only currency, and the pool of coins that bring income in. The
// exact balance is saved on every change and announced with its whole-unit value; spending takes
// effect at once, while income is paid out as coins that fly to the HUD and credit their share
// on the way. A system manager, initialized by the boot order; enemies, the reward, the wave
// starter and the purchases call it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/Manager.h"

class BalanceSettings;

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class SaveCheck;

namespace Coins {

class CoinController;
struct MoneySettings;

class MoneyManager : public Manager {
public:
    static constexpr const char* SaveKey = "Money";
    // Builds one pooled coin under the given parent.
    using CoinTemplate = std::function<CoinController&(engine::SceneObject& parent)>;

    // Raised after every change of the balance, and once when it is loaded, with the whole-unit
    // balance.
    static inline SessionEvent<double> OnMoneyUpdated;

    // `coinUITarget` is the HUD point coins fly to (the money icon); the settings, the balance
    // and the target must outlive the manager.
    MoneyManager(const MoneySettings& settings, const BalanceSettings& balance,
                 engine::Transform& coinUITarget, CoinTemplate coinTemplate);
    ~MoneyManager() override;

    static MoneyManager* Instance() { return instance_; }
    // The saved balance against what play saves: "Money", when saved, a finite decimal of 0 or
    // more.
    static void CheckSave(SaveCheck& check);

    // Publishes the instance, creates the coin pool and takes back every coin that lands.
    void Initialize() override;
    // Loads the saved balance on the first frame.
    void Start() override;

    // The whole-unit balance, shown and compared with prices; 0 until the balance is loaded. It
    // is the floor of the balance as saved, which a restart loads.
    double Value() const { return displayValue_; }
    // The balance with its fractions of a coin, as it is saved.
    double ExactValue() const { return value_; }

    // Amounts that are negative or not finite are refused with one error line and change
    // nothing: an income cannot take money away, nor a price give it.
    void AddValue(double amount);
    // Never leaves a negative balance; the callers check Value against their price first.
    void SubtractValue(double amount);

    // Payouts in coins from a world point, each with its source's coin count, offset and
    // scatter. The routine runs on the manager, so it goes on whatever becomes of the caller.
    void AddValueFromEnemy(double amount, engine::Vector2 hitpoint);
    void AddValueFromBoss(double amount, engine::Vector2 hitpoint);
    void AddValueFromReward(double amount, engine::Vector2 point);
    // The wave starter chooses the count; a count of 0 or less pays nothing.
    void AddValueFromStarter(double amount, int coinCount, engine::Vector2 point);

    // Coins in flight, oldest first, and coins waiting in the pool.
    const std::vector<CoinController*>& ActiveCoins() const { return activeCoins_; }
    int IdleCoinCount() const { return poolCount_; }

private:
    // The cheats build's money control sets the balance directly.
    friend class MoneyCheat;

    // Makes `value` the balance (developer use); a negative or non-finite value is refused with
    // one error line.
    void SetValue(double value);
    // Multiplies the balance by 100 (developer use), through SetValue.
    void CheatMoney();
    void CreatePool();
    void EnsureLoaded();
    // Makes `value` the balance, saving and announcing it if it differs.
    void ChangeValue(double value);
    void UpdateMoney();
    bool AcceptAmount(double amount, std::string_view operation) const;

    void StartPayout(double amount, engine::Vector2 position, int count, float spread,
                     std::string_view operation);
    engine::Routine AddValueWithCoins(double amount, engine::Vector2 position, int count,
                                      float spread);
    CoinController& GetNewCoinController();
    void RecycleOldCoin();
    void OnCoinReachedTarget(CoinController& coin);
    void ReturnToPool(CoinController& coin);

    static inline SessionValue<MoneyManager*> instance_{nullptr};

    // Exact balance, fractions of a coin included.
    double value_ = 0.0;
    double displayValue_ = 0.0;
    // The balance as last saved; kept, so that saving on every coin's credit reuses its room.
    std::string savedText_;
    bool loaded_ = false;
    engine::Transform& coinUITarget_;
    const MoneySettings& settings_;
    const BalanceSettings& balance_;
    CoinTemplate coinTemplate_;
    // Idle coins, first in first out: a ring over a vector of the pool's size, so lending and
    // taking back coins never allocates.
    std::vector<CoinController*> pool_;
    int poolHead_ = 0;
    int poolCount_ = 0;
    std::vector<CoinController*> activeCoins_;
    engine::ScopedConnection targetReached_;
};

}  // namespace Coins
