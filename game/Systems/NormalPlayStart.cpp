#include "game/Systems/NormalPlayStart.h"

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/Systems/WaveManager.h"
#include "game/UI/Starter/WaveStarterBuilder.h"
#include "game/UI/Trash.h"
#include "game/UI/UIManager.h"

void NormalPlayStart::Tick() {
    if (started_) {
        return;
    }
    started_ = true;
    // The onboarding's skip switches the bin on; so does this start.
    if (UIManager* ui = UIManager::Instance(); ui != nullptr && ui->GetTrash() != nullptr) {
        ui->GetTrash()->Enable();
    }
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
