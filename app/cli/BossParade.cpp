#include "app/cli/BossParade.h"

#include <vector>

#include "app/GameApp.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/Enemy/EnemyAnimator.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyHealth.h"
#include "game/Enemy/EnemyManager.h"
#include "game/Systems/PathManager.h"

namespace app {

namespace {

// The spawn pop-in and the hit pulse are over after this much game time.
// Path units between two walkers of the parade, from the spawn point on: the upper legs of the
// road hold all five, clear of the first-play popup in the middle of the screen.
constexpr float kSpacing = 2.9f;
constexpr float kFirstDistance = 0.3f;
constexpr int kSettleFrames = 60;
constexpr float kFrame = 1.0f / 60.0f;
// A flash lasts a quarter of a second; the last one starts this many frames before the shot.
constexpr int kFlashLeadFrames = 3;
constexpr double kDamageFraction = 0.35;

}  // namespace

void ShowBossParade(GameApp& game) {
    EnemyManager* manager = EnemyManager::Instance();
    if (manager == nullptr) {
        return;
    }
    const BalanceSettings& balance = game.Content().balance;
    std::vector<const EnemyStats*> walkers{&balance.basicEnemyStats};
    // The Fat walks last, on the road's open lower leg: anywhere else a boss ahead of it on the
    // screen would stand over its belly.
    for (const EnemyStats& boss : balance.bossList) {
        if (boss.bossType != BossType::Fat) {
            walkers.push_back(&boss);
        }
    }
    for (const EnemyStats& boss : balance.bossList) {
        if (boss.bossType == BossType::Fat) {
            walkers.push_back(&boss);
        }
    }
    std::vector<EnemyController*> spawned;
    float distance = PathManager::SpawnDistance() + kFirstDistance;
    for (const EnemyStats* stats : walkers) {
        if (EnemyController* enemy = manager->SpawnEnemy(*stats, distance, 1)) {
            spawned.push_back(enemy);
        }
        distance += kSpacing;
    }
    engine::Runtime& runtime = game.Runtime();
    // A second of walking at their own speeds leaves them well apart on the road.
    for (EnemyController* enemy : spawned) {
        enemy->Hit(enemy->Health().Value() * kDamageFraction, Powerups::PowerupType::None, false,
                   false);
    }
    for (int frame = 0; frame < kSettleFrames; ++frame) {
        if (frame == kSettleFrames - kFlashLeadFrames) {
            for (EnemyController* enemy : spawned) {
                if (enemy->Stats()->bossType == BossType::Cop) {
                    if (auto* animator = enemy->Object().GetComponent<EnemyAnimator>()) {
                        animator->PlayShieldFlash();
                    }
                }
            }
        }
        runtime.Step(kFrame);
    }
}

}  // namespace app
