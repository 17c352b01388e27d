#include "Systems/NormalPlayStart.h"

#include "Systems/WaveManager.h"
#include "UI/Starter/WaveStarterBuilder.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"

void NormalPlayStart::Tick() {
    if (started_) {
        return;
    }
    started_ = true;
    WaveManager* waves = WaveManager::Instance();
    if (waves == nullptr) {
        return;
    }
    engine::SceneObject* canvas = Object().GetRuntime().FindObject("Game Canvas");
    UI::Starter::WaveStarter* starter =
        canvas != nullptr ? UI::Starter::WaveStarterBuilder::Find(*canvas) : nullptr;
    if (starter != nullptr) {
        starter->SetupWaveEvent();
    }
    // Without a starter nothing would ever start the next wave, so the loop goes straight on.
    waves->SetStartsNextWaveItself(starter == nullptr);
    waves->BeginSpawnWave();
}
