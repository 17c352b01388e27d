// The cost of a frame of the game scene with a board of towers at work: every open slot holds a
// tower of the shipped looks (tiers 1 to 10, so every look and the gold tiers), tough walkers
// stream up the road, and the towers turn, fire, squash their barrels, recoil and keep their tier
// badges upright. Once with the frame's step alone and once with the drawing list built as the
// window would.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/DrawList.h"
#include "game/Tower/TowerController.h"
#include "tests/support/GameScene.h"

namespace {

// A fresh board opens ground slots 5 to 8 and the five panel slots 0 to 4.
class TowerBoard {
public:
    std::string Build() {
        if (std::string error = scene_.Build(
                {{1, 5}, {3, 6}, {5, 7}, {10, 8}, {2, 0}, {4, 1}, {6, 2}, {7, 3}, {9, 4}});
            !error.empty()) {
            return error;
        }
        walker_ = scene_.Walker(1e9);
        return {};
    }

    void Frame(int n) {
        // A walker every half second keeps the ranges busy with enters and leaves.
        if (n % 30 == 0 && scene_.Enemies().IdleCount() > 0) {
            scene_.Enemies().SpawnEnemy(walker_, PathManager::SpawnDistance(), 5);
        }
        scene_.Runtime().Step(GameScene::kFrame);
    }

    int Firing() const {
        int firing = 0;
        for (const TowerController* tower : scene_.Towers().ActiveTowers()) {
            firing += tower->State() == TowerState::Shooting;
        }
        return firing;
    }

    engine::Runtime& Runtime() { return scene_.Runtime(); }

private:
    GameScene scene_;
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
