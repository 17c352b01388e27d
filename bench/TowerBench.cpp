// The cost of a frame of the game scene with a board of towers at work: every open slot holds a
// tower of the shipped looks (tiers 1 to 10, so every look and the gold tiers), tough walkers
// stream up the road, and the towers turn, fire, squash their barrels, recoil and keep their tier
// badges upright. Once with the frame's step alone and once with the drawing list built as the
// window would.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Enemy/EnemyManager.h"
#include "Systems/GameContent.h"
#include "Systems/PathManager.h"
#include "Systems/SceneBuilder.h"
#include "Tower/TowerController.h"
#include "Tower/TowerManager.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteCatalog.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TowerBoard {
public:
    std::string Build() {
        auto loaded = GameContent::Load(TIERFALL_CONTENT_DIR);
        if (!loaded.Ok()) {
            return loaded.Error();
        }
        content_ = std::make_unique<GameContent>(loaded.Value());
        content_->waveManager.enable = false;
        content_->loadManager.resetDataOnNewBuild = false;
        std::string error;
        if (!sprites_.LoadFolder(std::string(TIERFALL_CONTENT_DIR) + "/sprites", &error)) {
            return error;
        }
        // A fresh board opens ground slots 5 to 8 and the five panel slots 0 to 4.
        const int slots[] = {5, 6, 7, 8, 0, 1, 2, 3, 4};
        const int tiers[] = {1, 3, 5, 10, 2, 4, 6, 7, 9};
        runtime_.Prefs().SetInt("TowerCount", 9);
        for (int i = 0; i < 9; ++i) {
            runtime_.Prefs().SetInt("TowerTier" + std::to_string(i), tiers[i]);
            runtime_.Prefs().SetInt("TowerSlot" + std::to_string(i), slots[i]);
        }
        SceneBuilder(runtime_, *content_, sprites_).BuildGameScene();
        runtime_.Step(kFrame);
        enemies_ = EnemyManager::Instance();
        if (enemies_ == nullptr || TowerManager::Instance() == nullptr) {
            return "the game scene has no enemy or tower manager";
        }
        walker_ = content_->balance.basicEnemyStats;
        walker_.health = 1e9;
        return {};
    }

    void Frame(int n) {
        // A walker every half second keeps the ranges busy with enters and leaves.
        if (n % 30 == 0 && enemies_->IdleCount() > 0) {
            enemies_->SpawnEnemy(walker_, PathManager::SpawnDistance(), 5);
        }
        runtime_.Step(kFrame);
    }

    int Firing() const {
        int firing = 0;
        for (const TowerController* tower : TowerManager::Instance()->ActiveTowers()) {
            firing += tower->State() == TowerState::Shooting;
        }
        return firing;
    }

    engine::Runtime& Runtime() { return runtime_; }

private:
    engine::Runtime runtime_{{.echoLog = false}};
    std::unique_ptr<GameContent> content_;
    engine::SpriteCatalog sprites_;
    EnemyManager* enemies_ = nullptr;
    EnemyStats walker_;
};

void BM_FrameWithTowersFiring(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    TowerBoard board;
    if (const std::string error = board.Build(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::DrawList list;
    int frame = 0;
    for (; frame < 600; ++frame) {
        board.Frame(frame);
    }
    for (auto _ : state) {
        board.Frame(frame++);
        if (draw) {
            list.Build(board.Runtime());
            benchmark::DoNotOptimize(list.Items().data());
        }
    }
    state.counters["firing"] = board.Firing();
}
BENCHMARK(BM_FrameWithTowersFiring)->ArgName("draw")->Arg(0)->Arg(1);

}  // namespace
