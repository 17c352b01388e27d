#include "UI/Indicator/WaveIndicatorFeed.h"

#include "Systems/WaveManager.h"

namespace UI::Indicator {

WaveIndicator::Feed WaveIndicatorFeed::FromWaveManager() {
    WaveIndicator::Feed feed;
    feed.waveEnded = &WaveManager::OnWaveEnded;
    feed.waveChangedByEditor = &WaveManager::OnWaveChangedByEditor;
    feed.currentWave = [] {
        const WaveManager* waves = WaveManager::Instance();
        return waves != nullptr ? waves->Wave() : 1;
    };
    feed.isBossWave = [](int wave) {
        const WaveManager* waves = WaveManager::Instance();
        return waves != nullptr && waves->IsBossWave(wave);
    };
    return feed;
}

}  // namespace UI::Indicator
