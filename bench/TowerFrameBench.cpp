// What the towers add to a frame of the real game: the game scene with the road crowded by every
// pooled enemy (too tough to die, so the crowd holds), once with no towers and once with a tower
// on every open slot of a fresh board, turning, retargeting and firing bullets that land.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tests/support/GameScene.h"

namespace {

class CrowdedBoard {
public:
    // An empty string when the scene is up with `towers` towers restored, else what went wrong.
    std::string Build(int towers) {
        // A fresh board opens four ground slots (IDs 5 to 8) and five panel slots (0 to 4).
        const int slots[] = {5, 6, 7, 8, 0, 1, 2, 3, 4};
        std::vector<GameScene::SavedTower> saved;
        for (int i = 0; i < towers; ++i) {
            saved.push_back({3 + i, slots[i]});
        }
        if (std::string error = scene_.Build(saved); !error.empty()) {
            return error;
        }
        walker_ = scene_.Walker(1e12);
        scene_.CrowdTheRoad(walker_, 1);
        return {};
    }

    // One frame; an enemy that walked off comes back at the spawn point.
    void Frame() {
        if (scene_.Enemies().IdleCount() > 0) {
            scene_.Enemies().SpawnEnemy(walker_, PathManager::SpawnDistance(), 1);
        }
        scene_.Runtime().Step(GameScene::kFrame);
    }

    const TowerManager& Towers() const { return scene_.Towers(); }

private:
    GameScene scene_;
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
    state.counters["towers"] = static_cast<double>(board.Towers().ActiveTowers().size());
}
BENCHMARK(BM_CrowdedFrameWithTowers)->Arg(0)->Arg(9);

}  // namespace
