#include "app/cli/TierStrip.h"

#include "app/GameApp.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/Tower/TowerBuilder.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerManager.h"

namespace app {

namespace {

constexpr int kColumns = 5;
// World units between two towers of the strip, across and down.
constexpr float kSpacingX = 1.9f;
constexpr float kSpacingY = 1.55f;
// No physics layer of the game uses it, so the strip's towers hear no enemy.
constexpr int kNoDetectionLayer = 31;

}  // namespace

void ShowTierStrip(GameApp& game, int lastTier) {
    engine::Runtime& runtime = game.Runtime();
    TowerManager* manager = TowerManager::Instance();
    engine::Camera* camera = engine::Camera::Main();
    if (manager == nullptr || camera == nullptr) {
        return;
    }
    const engine::SceneObject* cameraRoot = &camera->Object();
    while (cameraRoot->Parent() != nullptr) {
        cameraRoot = cameraRoot->Parent();
    }
    for (engine::SceneObject* root : runtime.RootObjects()) {
        if (root != cameraRoot) {
            root->SetActive(false);
        }
    }
    const GameContent& content = game.Content();
    TowerBuilder builder(content.towerLooks, game.Sprites(), content.towerSettings,
                         kNoDetectionLayer);
    engine::SceneObject& strip = runtime.CreateObject("Tier Strip");
    const engine::Vector3 center = camera->GetTransform().Position();
    const int rows = (lastTier + kColumns - 1) / kColumns;
    // The roster lists its tiers as they are first asked for: all of them before any tower
    // holds one, so none is moved under a tower.
    manager->GetTierStats(lastTier);
    for (int tier = 1; tier <= lastTier; ++tier) {
        const int column = (tier - 1) % kColumns;
        const int row = (tier - 1) / kColumns;
        TowerController& tower = builder.Build(strip, tier);
        tower.Initialize();
        const float x = center.x + (static_cast<float>(column) - (kColumns - 1) * 0.5f) * kSpacingX;
        const float y = center.y + ((rows - 1) * 0.5f - static_cast<float>(row)) * kSpacingY;
        tower.Activate({x, y, 0.0f}, manager->GetTierStats(tier));
    }
}

}  // namespace app
