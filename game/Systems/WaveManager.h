// The game's central loop: a wave starts after its delays, spawns its enemies one by one, and
// ends in completion (every enemy of the wave gone: wave + 1) or failure (an enemy crossed the
// lose point: wave − lose decrement). Keeps the saved wave counters, the live stats of every
// enemy kind, the unlocked looks and the bosses of the cycles, and opens the wave banners at the
// turns. A system manager: the boot order initializes it, the onboarding's skip calls
// BeginSpawnWave, and the wave starter's finish starts every later wave.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/Systems/EnemyLookList.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/Manager.h"
#include "game/Systems/TimerSettings.h"
#include "game/Systems/WaveStats.h"
#include "game/UI/Views/ViewType.h"

class BalanceSettings;
class EnemyController;
class EnemyManager;
class EnemySettings;
class EnemyStats;
class EnemyVariation;
class SaveCheck;
class ViewManager;

class WaveManager : public Manager {
public:
    static constexpr const char* WaveKey = "Wave";
    static constexpr const char* MaxReachedWaveKey = "MaxReachedWave";
    static constexpr const char* MaxReachedValueKey = "MaxReachedValue";
    // The highest wave the loop counts to. Play never comes near it (a wave takes half a
    // minute), but the loop adds a wave, a cycle length and the indicator's neighbours to the
    // wave number: half the int range leaves room for all of them. A saved wave above it is
    // damaged data and is brought down to it.
    static constexpr int kMaxWave = 1073741823;

    struct Settings {
        // The loop starts only when true.
        bool enable = true;
        // Open the wave banners at the turns, or go straight on.
        bool showWaveScreens = true;
    };

    // A wave begins (before its spawn delay).
    static inline SessionEvent<> OnWaveStarted;
    // A wave is over and the board is cleared.
    static inline SessionEvent<> OnWaveEnded;
    // A developer wave control was used.
    static inline SessionEvent<> OnButtonPressed;
    // A developer wave control changed the wave number.
    static inline SessionEvent<> OnWaveChangedByEditor;

    // The balance must outlive the manager; the timing is its own copy, whose waits it builds.
    WaveManager(Settings settings, const BalanceSettings& balance, TimerSettings timing);
    ~WaveManager() override;

    static WaveManager* Instance() { return instance_; }
    // The saved counters against what play saves: 1 <= "Wave" <= "MaxReachedWave" <= kMaxWave,
    // and "MaxReachedValue" a number.
    static void CheckSave(SaveCheck& check);
    // What the HUD reads of the running loop: its wave (1 while there is no loop) and whether a
    // wave is a boss wave (never without a loop).
    static int CurrentWave() { return instance_ != nullptr ? instance_->Wave() : 1; }
    static bool IsBossWaveNow(int targetWave) {
        return instance_ != nullptr && instance_->IsBossWave(targetWave);
    }

    void Initialize() override;
    // Drops the loop's subscriptions, as a disabled manager takes no part in the game.
    void OnDisable() override;

    // Starts the loop for the first wave after the app starts.
    void BeginSpawnWave();
    // Starts the next wave; the wave starter's finish calls it.
    void SpawnWave();
    // For a scene with no wave starter: every wave end starts the next wave at once (after the
    // usual delay before a wave). Off by default, as the starter's finish starts it.
    void SetStartsNextWaveItself(bool set) { startsNextWaveItself_ = set; }
    // Whether `targetWave` brings a boss still to be beaten: a cycle end at or above the highest
    // wave reached.
    bool IsBossWave(int targetWave) const;
    // Whether the loop opens its banners at the turns (else it goes straight on).
    bool ShowsWaveScreens() const { return settings_.showWaveScreens; }

    // Developer wave controls; the public two are the wave swiper's.
    void NextWaveButton();
    void PreviousWaveButton();
    // Saves `wave` as the current wave and restarts there, raising the highest wave if needed.
    void SkipToWaveButton(int wave);
    void ToNextBossButton();
    void CompleteWaveButton();
    void FailWaveButton();
    void RepeatWaveButton();

    int Wave() const { return currentWave_; }
    int ChaosStart() const;
    int MaxReachedWave() const { return maxReachedWave_; }
    int PreviousWave() const { return previousWave_; }
    double MaxReachedValue() const { return maxReachedValue_; }
    const EnemyStats& GetBasicStats() { return stats_.Basic(); }
    // The waits of the loop, built at Initialize; the banners wait on them too.
    const TimerSettings& Timing() const { return timing_; }

    // The enemies of this wave that are alive and on the path.
    const std::vector<EnemyController*>& SpawnedEnemies() const { return spawnedList_; }
    int CurrentEnemyCount() const { return static_cast<int>(spawnedList_.size()); }
    // The spawner or a boss ability still has enemies to place.
    bool IsSpawning() const { return spawnerRunning_ || abilityRunning_; }
    // The loop's running routines and what each waits for ("spawn enemies waiting a frame"),
    // for a log line about a wave that does not end.
    std::string WaitingIn() const;
    bool IsBossAlive() const { return isBossAlive_; }
    bool BossWave() const { return bossWave_; }
    int TargetCount() const { return targetCount_; }
    const EnemyLookList& BasicLooks() const { return basicList_; }
    const EnemyLookList& SmallLooks() const { return smallList_; }

    // Totals of this game for the run report.
    struct Counts {
        int wavesStarted = 0;
        int wavesCompleted = 0;
        int wavesFailed = 0;
        int enemiesSpawned = 0;
        int enemiesKilled = 0;
        int enemiesEscaped = 0;
    };
    const Counts& GetCounts() const { return counts_; }

private:
    void LoadCounters();
    void Subscribe();

    engine::Routine BeginSpawnWaveRoutine();
    engine::Routine BeforeWaveRoutine();
    void StartBeforeWave();
    void SpawnWaveWithDelay();
    engine::Routine SpawnWaveRoutine();
    // The cycle values of the current wave, kept until the next wave is computed.
    void StoreCycleValues();
    void CalculateWaveValues();
    void OnEnemyDeath(EnemyController& enemy);
    bool RemoveEnemy(EnemyController& enemy);
    void CheckEnemyCount();
    engine::Routine WaveCompletedRoutine();
    // Opens the wave view whose events carry the loop on; false when the views are off, the
    // scene has none of that type, or it did not open, and the caller goes on by itself.
    bool OpenWaveView(ViewType type);
    void PrepareForNextWave();
    void LosePointReached();
    engine::Routine WaveFailedRoutine();
    void PrepareForPreviousWave();
    void EndWave();
    void WipeEnemies();

    void SetCurrentWave(int set);
    void SetMaxReachedWave(int set);
    void UpdateMaxReachedValue();
    void IncreaseCurrentWave();
    void DecreaseCurrentWave();

    // The spawning side: which enemy comes at each place, the boss and its abilities.
    engine::Routine SpawnEnemies();
    engine::Routine WaitSpawnDelay(float spawnDelay);
    int GetBossIndex() const;
    bool SmallHasChance() const;
    void SpawnRegular();
    void SpawnBoss();
    void CheckEnemyTypeOnDeath(EnemyController& enemy);
    engine::Routine SpawnHazmatClone(float distance);
    engine::Routine SpawnTouristChildren(float distance);
    // Lists a spawned enemy; false when the pool gave none.
    bool AddSpawned(EnemyController* enemy);

    // Developer controls: close the views, stop the loop's routines, tell the starter.
    bool ButtonPressed();
    void Restart();

    static inline SessionValue<WaveManager*> instance_{nullptr};

    Settings settings_;
    const BalanceSettings& balance_;
    TimerSettings timing_;
    const EnemySettings* enemySettings_ = nullptr;
    EnemyManager* enemyManager_ = nullptr;
    ViewManager* viewManager_ = nullptr;

    int currentWave_ = 1;
    int maxReachedWave_ = 1;
    int previousWave_ = 1;
    double maxReachedValue_ = 0.0;
    // Its saved text, kept so that each wave's new value is written into the same room.
    std::string maxReachedText_;

    float spawnTimer_ = 0.0f;
    engine::RoutineHandle spawnRoutine_;
    engine::RoutineHandle abilitiesRoutine_;
    engine::RoutineHandle beforeStartRoutine_;
    engine::RoutineHandle spawnWaveRoutine_;
    engine::RoutineHandle waveCompletedRoutine_;
    engine::RoutineHandle waveFailedRoutine_;
    // A wave routine was started once, so a new wave start must first stop it and wipe.
    bool waveRoutineStarted_ = false;
    bool startsNextWaveItself_ = false;

    float spawnDistance_ = 0.0f;
    int cycle_ = 0;
    int cycleStart_ = 1;
    int cycleEnd_ = 1;
    float progress_ = 0.0f;
    int targetCount_ = 0;
    bool bossWave_ = false;
    // Two flags where one would do for a single routine: a clone or children routine that ends
    // while the spawner still has places to fill must not let the wave complete early. Each is
    // set by its routine and cleared by that routine's guard, however the routine ends.
    bool spawnerRunning_ = false;
    bool abilityRunning_ = false;
    bool isBossAlive_ = false;
    bool enemyReachedLosePoint_ = false;
    std::vector<EnemyController*> spawnedList_;

    WaveStats stats_;
    EnemyLookList basicList_;
    EnemyLookList smallList_;
    Counts counts_;

    std::vector<engine::ScopedConnection> connections_;
};
