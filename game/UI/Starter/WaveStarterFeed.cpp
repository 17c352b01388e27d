/*
 * Fills the feed with the addresses of WaveManager's events and with callables that ask for wave
 * state on each call; the enemy value is 0 while no manager exists.
 */
#include "game/UI/Starter/WaveStarterFeed.h"

#include "game/Enemy/EnemyStats.h"
#include "game/Systems/WaveManager.h"

namespace UI::Starter {

WaveStarter::Feed WaveStarterFeed::FromWaveManager() {
    WaveStarter::Feed feed;
    feed.waveEnded = &WaveManager::OnWaveEnded;
    feed.buttonPressed = &WaveManager::OnButtonPressed;
    feed.currentWave = &WaveManager::CurrentWave;
    feed.isBossWave = &WaveManager::IsBossWaveNow;
    feed.basicEnemyValue = [] {
        WaveManager* waves = WaveManager::Instance();
        return waves != nullptr ? waves->GetBasicStats().value : 0.0;
    };
    return feed;
}

}  // namespace UI::Starter
