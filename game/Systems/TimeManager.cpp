/*
 * Stops the global time scale on every Pause and sets it back to 1 once the last holder has
 * resumed.
 */
#include "game/Systems/TimeManager.h"

#include "engine/core/Runtime.h"

void TimeManager::Pause(const void* reference) {
    references_.Get().insert(reference);
    engine::Runtime::Current().GetTime().SetTimeScale(0.0f);
}

void TimeManager::Resume(const void* reference) {
    // The set holds each reference once, so a single Resume ends any number of pauses by the same
    // holder.
    references_.Get().erase(reference);
    if (references_.Get().empty()) {
        engine::Runtime::Current().GetTime().SetTimeScale(1.0f);
    }
}
