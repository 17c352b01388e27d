// Binds the wave indicator to the wave loop: WaveManager's wave end and developer wave change
// events, and its current wave and boss waves, read from WaveManager::Instance() when used, so
// the scene builder can make the feed before the managers start.
#pragma once

#include "game/UI/Indicator/WaveIndicator.h"

namespace UI::Indicator {

class WaveIndicatorFeed {
public:
    static WaveIndicator::Feed FromWaveManager();
};

}  // namespace UI::Indicator
