/*
 * Lets the frame's time stand in for a device's clock.
 */
#include "engine/audio/SilentBackend.h"

#include "engine/audio/VoiceMixer.h"

namespace engine {

void SilentBackend::AdvanceFrame(VoiceMixer& mixer, float seconds) {
    mixer.Advance(seconds);
}

}  // namespace engine
