// Binds the wave starter to the wave loop: WaveManager's wave end and developer-button events,
// and its current wave, boss waves and ordinary enemy value, read from WaveManager::Instance()
// when used, so the scene builder can make the feed before the managers start.
#pragma once

#include "game/UI/Starter/WaveStarter.h"

namespace UI::Starter {

class WaveStarterFeed {
public:
    static WaveStarter::Feed FromWaveManager();
};

}  // namespace UI::Starter
