/*
 * Stores addresses only: no wave is read and no event subscribed to until the indicator uses the
 * feed it is given.
 */
#include "game/UI/Indicator/WaveIndicatorFeed.h"

#include "game/Systems/WaveManager.h"

namespace UI::Indicator {

WaveIndicator::Feed WaveIndicatorFeed::FromWaveManager() {
    WaveIndicator::Feed feed;
    feed.waveEnded = &WaveManager::OnWaveEnded;
    feed.waveChangedByEditor = &WaveManager::OnWaveChangedByEditor;
    feed.currentWave = &WaveManager::CurrentWave;
    feed.isBossWave = &WaveManager::IsBossWaveNow;
    return feed;
}

}  // namespace UI::Indicator
