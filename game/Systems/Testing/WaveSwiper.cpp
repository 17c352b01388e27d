/*
 * Passes a click to WaveManager's next or previous button handler, then writes the label from the
 * wave the manager reports, keeping no count of its own.
 */
#include "game/Systems/Testing/WaveSwiper.h"

#include <string>

#include "game/Systems/LoadManager.h"
#include "game/Systems/WaveManager.h"
#include "game/UI/ShadowText.h"

void WaveSwiper::Initialize() {
    TestSwiper::Initialize();
    if (LoadManager::CheatsEnabled()) {
        ShowWave();
    }
}

void WaveSwiper::Swipe() {
    WaveManager* waves = WaveManager::Instance();
    if (waves == nullptr) {
        return;
    }
    if (Direction() == SwipeDirection::Right) {
        waves->NextWaveButton();
    } else {
        waves->PreviousWaveButton();
    }
    ShowWave();
}

void WaveSwiper::ShowWave() {
    // CurrentWave is called on the class, so only the label needs a null check here.
    if (waveText_ != nullptr) {
        waveText_->Set("Wave " + std::to_string(WaveManager::CurrentWave()));
    }
}
