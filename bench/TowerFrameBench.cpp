// What the towers add to a frame of the real game: the game scene with the road crowded by every
// pooled enemy (too tough to die, so the crowd holds), once with no towers and once with a tower
// on every open slot of a fresh board, turning, retargeting and firing bullets that land.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Enemy/EnemyManager.h"
#include "Systems/GameContent.h"
#include "Systems/PathManager.h"
#include "Systems/SceneBuilder.h"
#include "Tower/TowerManager.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class CrowdedBoard {
public:
    // An empty string when the scene is up with `towers` towers restored, else what went wrong.
    std::string Build(int towers) {
        auto loaded = GameContent::Load(TIERFALL_CONTENT_DIR);
        if (!loaded.Ok()) {
            return loaded.Error();
        }
        content_ = std::make_unique<GameContent>(std::move(loaded.Value()));
        content_->loadManager.resetDataOnNewBuild = false;
        content_->waveManager.enable = false;
        std::string error;
        sprites_.LoadFolder(std::string(TIERFALL_CONTENT_DIR) + "/sprites", &error);
        if (!error.empty()) {
            return error;
        }
        // A fresh board opens four ground slots (IDs 5 to 8) and five panel slots (0 to 4).
        const int slots[] = {5, 6, 7, 8, 0, 1, 2, 3, 4};
        engine::PreferenceStore& prefs = runtime_.Prefs();
        prefs.SetInt("TowerCount", towers);
        for (int i = 0; i < towers; ++i) {
            prefs.SetInt("TowerTier" + std::to_string(i), 3 + i);
            prefs.SetInt("TowerSlot" + std::to_string(i), slots[i]);
        }
        SceneBuilder(runtime_, *content_, sprites_).BuildGameScene();
        runtime_.Step(kFrame);
        enemies_ = EnemyManager::Instance();
        if (enemies_ == nullptr || TowerManager::Instance() == nullptr) {
            return "the game scene has no enemy pool or tower roster";
        }
        walker_ = content_->balance.basicEnemyStats;
        walker_.health = 1e12;
        const float length = PathManager::Path().Length();
        for (int i = 0; i < enemies_->PoolSize(); ++i) {
            enemies_->SpawnEnemy(
                walker_,
                PathManager::SpawnDistance() + 0.9f * length * static_cast<float>(i) /
                                                   static_cast<float>(enemies_->PoolSize()),
                1);
        }
        return {};
    }

    // One frame; an enemy that walked off comes back at the spawn point.
    void Frame() {
        if (enemies_->IdleCount() > 0) {
            enemies_->SpawnEnemy(walker_, PathManager::SpawnDistance(), 1);
        }
        runtime_.Step(kFrame);
    }

private:
    engine::Runtime runtime_{{.echoLog = false}};
    std::unique_ptr<GameContent> content_;
    engine::SpriteCatalog sprites_;
    EnemyManager* enemies_ = nullptr;
    EnemyStats walker_;
};

void BM_CrowdedFrameWithTowers(benchmark::State& state) {
    CrowdedBoard board;
    if (const std::string error = board.Build(static_cast<int>(state.range(0))); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int warmUp = 0; warmUp < 600; ++warmUp) {
        board.Frame();
    }
    for (auto _ : state) {
        board.Frame();
    }
    state.counters["towers"] = static_cast<double>(TowerManager::Instance()->ActiveTowers().size());
}
BENCHMARK(BM_CrowdedFrameWithTowers)->Arg(0)->Arg(9);

}  // namespace
