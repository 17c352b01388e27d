#include "Systems/NormalPlayStart.h"

#include "Systems/WaveManager.h"

void NormalPlayStart::Tick() {
    if (started_) {
        return;
    }
    started_ = true;
    WaveManager* waves = WaveManager::Instance();
    if (waves == nullptr) {
        return;
    }
    // The scene has no wave starter yet, and nothing else would start the next wave, so the
    // loop goes straight on after every wave end.
    waves->SetStartsNextWaveItself(true);
    waves->BeginSpawnWave();
}
