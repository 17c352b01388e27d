#include "game/Systems/WaveManager.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/math/Rounding.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/ScopeGuard.h"
#include "engine/storage/PreferenceStore.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyManager.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Enemy/EnemySettings.h"
#include "game/Systems/BalanceSettings.h"
#include "game/Systems/PathManager.h"
#include "game/Systems/SaveCheck.h"
#include "game/Tools/DecimalText.h"
#include "game/UI/Starter/WaveStarter.h"
#include "game/UI/Views/ViewManager.h"
#include "game/UI/Views/ViewScript.h"

WaveManager::WaveManager(Settings settings, const BalanceSettings& balance, TimerSettings timing)
    : settings_(settings),
      balance_(balance),
      timing_(std::move(timing)),
      stats_(balance),
      basicList_(balance.basicEnemyList, stats_.Basic()),
      smallList_(balance.smallEnemyList, stats_.Small()) {}

WaveManager::~WaveManager() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void WaveManager::Initialize() {
    instance_ = this;
    timing_.Setup();
    spawnDistance_ = PathManager::SpawnDistance();
    EnemyMovement::LosePointDistance = PathManager::LoseDistance();
    viewManager_ = ViewManager::Instance();
    enemyManager_ = EnemyManager::Instance();
    enemySettings_ = enemyManager_ != nullptr ? &enemyManager_->Settings() : nullptr;
    spawnedList_.clear();
    // The pool gives no more enemies than it holds: room for them all keeps spawning in play off
    // the heap.
    if (enemyManager_ != nullptr) {
        spawnedList_.reserve(static_cast<size_t>(enemyManager_->PoolSize()));
    }
    LoadCounters();
    // The cycle values describe the saved wave from the start, so the developer jump to the next
    // boss has a cycle to go by before the first wave is computed.
    StoreCycleValues();
    // The live stats and the look lists were made from the base records when the manager was
    // built; the looks unlock before each wave's spawning.
    Subscribe();
    stats_.SkipAll(currentWave_);
}

void WaveManager::OnDisable() {
    connections_.clear();
}

void WaveManager::LoadCounters() {
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::PreferenceStore& prefs = runtime.Prefs();
    currentWave_ = prefs.GetInt(WaveKey, 1);
    maxReachedWave_ = prefs.GetInt(MaxReachedWaveKey, 1);
    // Play keeps 1 <= wave <= best wave <= kMaxWave. Other values are damaged data: each is
    // brought to the nearest value play could have left, saved back, and told in one line. A
    // wave above the best wave raises the best wave (the player has been there), and the best
    // wave's value is then worked out again.
    const auto repair = [&](const char* key, int& wave, int repaired) {
        if (repaired != wave) {
            runtime.GetLog().Error("Saved \"" + std::string(key) + "\" " + std::to_string(wave) +
                                   " is not a wave play reaches (1 to " + std::to_string(kMaxWave) +
                                   ", the wave at most the best); " + std::to_string(repaired) +
                                   " is used");
            wave = repaired;
            prefs.SetInt(key, wave);
        }
    };
    repair(WaveKey, currentWave_, std::clamp(currentWave_, 1, kMaxWave));
    const int bestBefore = maxReachedWave_;
    repair(MaxReachedWaveKey, maxReachedWave_, std::clamp(maxReachedWave_, currentWave_, kMaxWave));
    // Room for the longest text now, so the first wave won in play writes it in place, as the
    // plot price does.
    maxReachedText_.reserve(DecimalText::kMaxLength);
    const std::string fallback = DecimalText::Write(balance_.basicEnemyStats.value);
    const std::string text = prefs.GetString(MaxReachedValueKey, fallback);
    std::optional<double> value = DecimalText::Read(text);
    if (value && maxReachedWave_ <= bestBefore) {
        maxReachedValue_ = *value;
    } else {
        // A damaged text would make the tower price collapse to the start price. The value is
        // the basic enemy's at the highest wave reached, which the balance can compute again;
        // it is saved back so the store holds a number from now on.
        EnemyStats basic = EnemyStats::CreateRegularStats(balance_.basicEnemyStats);
        balance_.ScaleStatsToWave(basic, balance_.basicEnemyStats, maxReachedWave_);
        maxReachedValue_ = basic.value;
        DecimalText::Write(maxReachedValue_, maxReachedText_);
        prefs.SetString(MaxReachedValueKey, maxReachedText_);
        if (!value) {
            runtime.GetLog().Error("Saved \"MaxReachedValue\" \"" + text +
                                   "\" is not a number; recomputed for wave " +
                                   std::to_string(maxReachedWave_));
        }
    }
    previousWave_ = currentWave_;
}

void WaveManager::CheckSave(SaveCheck& check) {
    const int wave = check.Int(WaveKey).value_or(1);
    const int best = check.Int(MaxReachedWaveKey).value_or(1);
    if (wave < 1 || wave > best || best > kMaxWave) {
        check.Problem("\"Wave\" " + std::to_string(wave) + " and \"MaxReachedWave\" " +
                      std::to_string(best) +
                      " break 1 <= wave <= best wave <= " + std::to_string(kMaxWave));
    }
    if (const std::optional<std::string> text = check.Text(MaxReachedValueKey)) {
        if (!DecimalText::Read(*text)) {
            check.Problem("\"MaxReachedValue\" \"" + *text + "\" is not a number");
        }
    }
}

void WaveManager::Subscribe() {
    connections_.clear();
    connections_.emplace_back(
        EnemyMovement::OnLosePointReached.Subscribe([this] { LosePointReached(); }));
    connections_.emplace_back(EnemyController::OnEnemyDeath.Subscribe(
        [this](EnemyController& enemy) { OnEnemyDeath(enemy); }));
    connections_.emplace_back(
        EnemyController::OnPathEndReached.Subscribe([this](EnemyController& enemy) {
            if (RemoveEnemy(enemy)) {
                ++counts_.enemiesEscaped;
            }
        }));
    if (viewManager_ != nullptr) {
        if (ViewScript* view = viewManager_->GetView(ViewType::WaveStart)) {
            connections_.emplace_back(
                view->OnViewOpened.Subscribe([this] { SpawnWaveWithDelay(); }));
        }
        if (ViewScript* view = viewManager_->GetView(ViewType::WaveCompleted)) {
            connections_.emplace_back(
                view->OnViewOpened.Subscribe([this] { PrepareForNextWave(); }));
        }
        if (ViewScript* view = viewManager_->GetView(ViewType::WaveFailed)) {
            connections_.emplace_back(
                view->OnSubmitted.Subscribe([this] { PrepareForPreviousWave(); }));
        }
    }
    connections_.emplace_back(
        UI::Starter::WaveStarter::OnFinished.Subscribe([this] { SpawnWave(); }));
}

int WaveManager::ChaosStart() const {
    return balance_.chaosFullAtWave;
}

bool WaveManager::IsBossWave(int targetWave) const {
    return targetWave >= maxReachedWave_ && targetWave % balance_.cycleLength == 0;
}

// ---- The loop ----

namespace {

// Routine names, for the log line that says where a wave waits.
constexpr const char* kWaveCompleted = "wave completed";
constexpr const char* kWaveFailed = "wave failed";

}  // namespace

std::string WaveManager::WaitingIn() const {
    return engine::Runtime::Current().Routines().DescribeOwnedBy(this);
}

void WaveManager::BeginSpawnWave() {
    if (!settings_.enable) {
        return;
    }
    StartRoutine(BeginSpawnWaveRoutine(), "begin the first wave");
}

engine::Routine WaveManager::BeginSpawnWaveRoutine() {
    co_await engine::WaitFor{timing_.DelayBeforeManagerStart()};
    StartBeforeWave();
}

void WaveManager::SpawnWave() {
    StartBeforeWave();
}

void WaveManager::StartBeforeWave() {
    beforeStartRoutine_ = StartRoutine(BeforeWaveRoutine(), "before the wave");
}

engine::Routine WaveManager::BeforeWaveRoutine() {
    co_await engine::WaitFor{timing_.DelayBeforeWaveStart()};
    // The banner's OnViewOpened starts the wave.
    if (!OpenWaveView(ViewType::WaveStart)) {
        SpawnWaveWithDelay();
    }
}

void WaveManager::SpawnWaveWithDelay() {
    if (waveRoutineStarted_) {
        StopRoutine(spawnWaveRoutine_);
        WipeEnemies();
    }
    ++counts_.wavesStarted;
    OnWaveStarted.Raise();
    waveRoutineStarted_ = true;
    spawnWaveRoutine_ = StartRoutine(SpawnWaveRoutine(), "before spawning");
}

engine::Routine WaveManager::SpawnWaveRoutine() {
    co_await engine::WaitFor{timing_.DelayBeforeSpawning()};
    CalculateWaveValues();
    basicList_.Update(currentWave_);
    smallList_.Update(currentWave_);
    enemyReachedLosePoint_ = false;
    spawnRoutine_ = StartRoutine(SpawnEnemies(), "spawn enemies");
}

void WaveManager::StoreCycleValues() {
    const BalanceSettings::CycleValues cycle = balance_.GetCycleValues(currentWave_);
    cycle_ = cycle.cycle;
    cycleStart_ = cycle.cycleStart;
    cycleEnd_ = cycle.cycleEnd;
    progress_ = cycle.progress;
}

void WaveManager::CalculateWaveValues() {
    StoreCycleValues();
    // Content loading refuses an empty boss list; were one to get here, the cycle end is played
    // as a regular wave rather than waiting on a boss that cannot come.
    bossWave_ =
        maxReachedWave_ == currentWave_ && maxReachedWave_ == cycleEnd_ && stats_.BossCount() > 0;
    targetCount_ = balance_.CalculateEnemyCount(currentWave_, progress_) + (bossWave_ ? 1 : 0);
}

void WaveManager::OnEnemyDeath(EnemyController& enemy) {
    if (!RemoveEnemy(enemy)) {
        return;
    }
    ++counts_.enemiesKilled;
    CheckEnemyTypeOnDeath(enemy);
    CheckEnemyCount();
}

// Counts out an enemy of this wave. One that the list does not hold (already wiped, or of no
// wave) is ignored, so the count can never drift below the enemies actually on the path.
bool WaveManager::RemoveEnemy(EnemyController& enemy) {
    auto found = std::find(spawnedList_.begin(), spawnedList_.end(), &enemy);
    if (found == spawnedList_.end()) {
        return false;
    }
    spawnedList_.erase(found);
    return true;
}

void WaveManager::CheckEnemyCount() {
    if (CurrentEnemyCount() <= 0 && !IsSpawning() && !isBossAlive_ && !enemyReachedLosePoint_) {
        waveCompletedRoutine_ = StartRoutine(WaveCompletedRoutine(), kWaveCompleted);
    }
}

engine::Routine WaveManager::WaveCompletedRoutine() {
    WipeEnemies();
    co_await engine::WaitFor{timing_.DelayBeforeWaveCompleted()};
    IncreaseCurrentWave();
    ++counts_.wavesCompleted;
    // The banner's OnViewOpened ends the wave.
    if (!OpenWaveView(ViewType::WaveCompleted)) {
        EndWave();
    }
}

bool WaveManager::OpenWaveView(ViewType type) {
    if (!settings_.showWaveScreens || viewManager_ == nullptr) {
        return false;
    }
    ViewScript* view = viewManager_->GetView(type);
    if (view == nullptr) {
        return false;
    }
    // A banner still showing for the wave before (short delays, quick kills) would ignore the
    // open, and the loop would wait for an opening that never comes.
    if (view->IsOpen()) {
        view->ForceClose();
    }
    viewManager_->Open(type);
    return view->IsOpen();
}

void WaveManager::PrepareForNextWave() {
    EndWave();
}

void WaveManager::LosePointReached() {
    if (CurrentEnemyCount() <= 0 || enemyReachedLosePoint_) {
        return;
    }
    enemyReachedLosePoint_ = true;
    waveFailedRoutine_ = StartRoutine(WaveFailedRoutine(), kWaveFailed);
}

engine::Routine WaveManager::WaveFailedRoutine() {
    // Enemies keep walking and the spawner keeps spawning meanwhile.
    co_await engine::WaitFor{timing_.DelayBeforeWaveFailed()};
    DecreaseCurrentWave();
    ++counts_.wavesFailed;
    // The view pauses the game; its OnSubmitted ends the wave.
    if (!OpenWaveView(ViewType::WaveFailed)) {
        WipeEnemies();
        EndWave();
    }
}

void WaveManager::PrepareForPreviousWave() {
    WipeEnemies();
    EndWave();
}

void WaveManager::EndWave() {
    OnWaveEnded.Raise();
    WipeEnemies();
    if (startsNextWaveItself_) {
        SpawnWave();
    }
}

void WaveManager::WipeEnemies() {
    // Stopping the spawning routines clears their flags (their guards).
    StopRoutine(spawnRoutine_);
    StopRoutine(abilitiesRoutine_);
    isBossAlive_ = false;
    // Taken out first: despawning may raise events that look at the list.
    std::vector<EnemyController*> wiped;
    wiped.swap(spawnedList_);
    if (enemyManager_ != nullptr) {
        for (EnemyController* enemy : wiped) {
            enemyManager_->DespawnEnemy(*enemy);
        }
    }
    // The list's room goes back to it for the next wave.
    if (spawnedList_.empty()) {
        wiped.clear();
        spawnedList_.swap(wiped);
    }
}

// ---- Wave counters ----

void WaveManager::SetCurrentWave(int set) {
    previousWave_ = currentWave_;
    currentWave_ = std::clamp(set, 1, kMaxWave);
    engine::Runtime::Current().Prefs().SetInt(WaveKey, currentWave_);
}

void WaveManager::SetMaxReachedWave(int set) {
    maxReachedWave_ = set;
    engine::Runtime::Current().Prefs().SetInt(MaxReachedWaveKey, maxReachedWave_);
}

void WaveManager::UpdateMaxReachedValue() {
    maxReachedValue_ = stats_.Basic().value;
    DecimalText::Write(maxReachedValue_, maxReachedText_);
    engine::Runtime::Current().Prefs().SetString(MaxReachedValueKey, maxReachedText_);
}

void WaveManager::IncreaseCurrentWave() {
    SetCurrentWave(currentWave_ + 1);
    stats_.IncreaseAll(currentWave_);
    if (maxReachedWave_ < currentWave_) {
        SetMaxReachedWave(currentWave_);
        UpdateMaxReachedValue();
    }
}

void WaveManager::DecreaseCurrentWave() {
    if (currentWave_ <= 1) {
        return;
    }
    const int decrement = balance_.GetLoseDecrement(currentWave_, bossWave_);
    SetCurrentWave(currentWave_ - decrement);
    stats_.SkipAll(currentWave_);
}

// ---- Spawning ----

engine::Routine WaveManager::SpawnEnemies() {
    spawnerRunning_ = true;
    engine::ScopeGuard spawning{[this] { spawnerRunning_ = false; }};
    isBossAlive_ = false;
    const int bossIndex = GetBossIndex();
    for (int index = 0; index < targetCount_; ++index) {
        const float spawnDelay = timing_.GetSpawnDelay(currentWave_, ChaosStart());
        if (bossWave_ && index == bossIndex) {
            // The boss waits once more before it comes, unless it takes the first place.
            if (index >= 1) {
                co_await WaitSpawnDelay(spawnDelay);
            }
            SpawnBoss();
        } else {
            SpawnRegular();
            if (index < targetCount_ - 1) {
                co_await WaitSpawnDelay(spawnDelay);
            }
        }
    }
    spawning.Run();
    // Every enemy placed may already be gone (killed at once, or none given by the pool); with
    // no death left to come, the check must run here or the wave would never end.
    CheckEnemyCount();
}

// Frame by frame on scaled time, so that a pause stops the spawner.
engine::Routine WaveManager::WaitSpawnDelay(float spawnDelay) {
    spawnTimer_ = 0.0f;
    const engine::Time& time = engine::Runtime::Current().GetTime();
    while (spawnTimer_ < spawnDelay) {
        co_await engine::NextFrame{};
        spawnTimer_ += time.DeltaTime();
    }
}

int WaveManager::GetBossIndex() const {
    const float count = static_cast<float>(targetCount_);
    const int first = engine::RoundToInt(balance_.bossSpawnMargin.x * count);
    const int last = engine::RoundToInt(balance_.bossSpawnMargin.y * count);
    return engine::Runtime::Current().GetRandom().Range(first, last + 1);
}

bool WaveManager::SmallHasChance() const {
    if (smallList_.Count() <= 0) {
        return false;
    }
    const int draw = engine::Runtime::Current().GetRandom().Range(0, 100);
    return balance_.smallSpawnChance >= static_cast<float>(draw);
}

void WaveManager::SpawnRegular() {
    const EnemyVariation* look = SmallHasChance() ? smallList_.Choose() : basicList_.Choose();
    // Content loading guarantees a basic look from wave 1 on. Should both lists be empty, the
    // place stays empty rather than spawning a look the wave does not have.
    if (look == nullptr) {
        look = smallList_.Choose();
    }
    if (look == nullptr || enemyManager_ == nullptr) {
        return;
    }
    AddSpawned(enemyManager_->SpawnEnemy(*look, spawnDistance_, currentWave_));
}

void WaveManager::SpawnBoss() {
    if (enemyManager_ == nullptr) {
        return;
    }
    const EnemyStats& boss = stats_.Boss(cycle_ % stats_.BossCount());
    // A pool with no enemy left gives no boss; the wave must not wait for one.
    isBossAlive_ = AddSpawned(enemyManager_->SpawnEnemy(boss, spawnDistance_, currentWave_));
}

bool WaveManager::AddSpawned(EnemyController* enemy) {
    if (enemy == nullptr) {
        return false;
    }
    spawnedList_.push_back(enemy);
    ++counts_.enemiesSpawned;
    return true;
}

void WaveManager::CheckEnemyTypeOnDeath(EnemyController& enemy) {
    const BossType type = enemy.Stats() != nullptr ? enemy.Stats()->bossType : BossType::None;
    if (type != BossType::None) {
        isBossAlive_ = false;
    }
    // The reference's distance is read now: the routine spawns where the boss died.
    const float distance = enemy.Movement().Distance();
    if (type == BossType::Hazmat) {
        abilitiesRoutine_ = StartRoutine(SpawnHazmatClone(distance), "spawn the Hazmat clone");
    } else if (type == BossType::Tourist) {
        abilitiesRoutine_ =
            StartRoutine(SpawnTouristChildren(distance), "spawn the Tourist's children");
    }
}

engine::Routine WaveManager::SpawnHazmatClone(float distance) {
    abilityRunning_ = true;
    engine::ScopeGuard ability{[this] { abilityRunning_ = false; }};
    co_await engine::WaitSeconds{enemySettings_->hazmatAbilityDelay};
    AddSpawned(enemyManager_->SpawnEnemy(stats_.HazmatClone(), distance, currentWave_));
    ability.Run();
    // A pool with no enemy to give leaves no clone whose death would be checked on.
    CheckEnemyCount();
}

engine::Routine WaveManager::SpawnTouristChildren(float distance) {
    abilityRunning_ = true;
    engine::ScopeGuard ability{[this] { abilityRunning_ = false; }};
    co_await engine::WaitSeconds{enemySettings_->touristAbilityDelay};
    engine::Random& random = engine::Runtime::Current().GetRandom();
    for (int i = 0; i < enemySettings_->touristChildCount; ++i) {
        // Without a small look yet, the children take a basic one: the Tourist's death must
        // still leave its children.
        const EnemyVariation* look = smallList_.Choose();
        if (look == nullptr) {
            look = basicList_.Choose();
        }
        const float range = enemySettings_->touristChildRange;
        const float childDistance =
            distance + enemySettings_->touristChildOffset + random.Range(-range, range);
        if (look != nullptr) {
            AddSpawned(enemyManager_->SpawnEnemy(*look, childDistance, currentWave_));
        }
        co_await engine::WaitSeconds{enemySettings_->touristChildDelay};
    }
    ability.Run();
    // Children killed before the last delay ran out leave no death to check on.
    CheckEnemyCount();
}

// ---- Developer controls ----

bool WaveManager::ButtonPressed() {
    if (instance_ != this) {
        return false;
    }
    if (viewManager_ != nullptr) {
        viewManager_->ForceCloseAll();
    }
    StopAllRoutines();
    OnButtonPressed.Raise();
    return true;
}

void WaveManager::Restart() {
    StartBeforeWave();
}

void WaveManager::NextWaveButton() {
    if (!ButtonPressed()) {
        return;
    }
    WipeEnemies();
    IncreaseCurrentWave();
    OnWaveChangedByEditor.Raise();
    Restart();
}

void WaveManager::PreviousWaveButton() {
    if (!ButtonPressed()) {
        return;
    }
    WipeEnemies();
    SetCurrentWave(currentWave_ - 1);
    stats_.SkipAll(currentWave_);
    OnWaveChangedByEditor.Raise();
    Restart();
}

void WaveManager::SkipToWaveButton(int wave) {
    if (!ButtonPressed()) {
        return;
    }
    WipeEnemies();
    SetCurrentWave(wave);
    stats_.SkipAll(currentWave_);
    if (maxReachedWave_ < currentWave_) {
        SetMaxReachedWave(currentWave_);
        UpdateMaxReachedValue();
    }
    OnWaveChangedByEditor.Raise();
    Restart();
}

// Goes by the cycle of the wave last computed (the wave played), not of the current wave: after
// a fall back into an earlier cycle it jumps to the boss of the cycle just played.
void WaveManager::ToNextBossButton() {
    int target = cycleEnd_;
    if (currentWave_ >= cycleEnd_) {
        target += balance_.cycleLength;
    }
    SkipToWaveButton(target);
}

void WaveManager::CompleteWaveButton() {
    if (!ButtonPressed()) {
        return;
    }
    waveCompletedRoutine_ = StartRoutine(WaveCompletedRoutine(), kWaveCompleted);
}

void WaveManager::FailWaveButton() {
    if (!ButtonPressed()) {
        return;
    }
    waveFailedRoutine_ = StartRoutine(WaveFailedRoutine(), kWaveFailed);
}

void WaveManager::RepeatWaveButton() {
    if (!ButtonPressed()) {
        return;
    }
    WipeEnemies();
    Restart();
}
