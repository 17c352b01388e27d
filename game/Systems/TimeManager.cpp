#include "game/Systems/TimeManager.h"

#include "engine/core/Runtime.h"

std::set<const void*>& TimeManager::References() {
    static std::set<const void*> references;
    return references;
}

void TimeManager::Pause(const void* reference) {
    References().insert(reference);
    engine::Runtime::Current().GetTime().SetTimeScale(0.0f);
}

void TimeManager::Resume(const void* reference) {
    References().erase(reference);
    if (References().empty()) {
        engine::Runtime::Current().GetTime().SetTimeScale(1.0f);
    }
}
