// The single pause mechanism of the game: the global time scale is 0 while at least one holder
// asks for a pause. Holders are the pausing views, the app losing focus and the powerup
// onboarding; each is identified by its address. The holder set belongs to the game session, so a
// new game starts unpaused whatever the one before left held.
#pragma once

#include <cstddef>
#include <set>

#include "game/Systems/GameSession.h"

class TimeManager {
public:
    static void Pause(const void* reference);
    static void Resume(const void* reference);
    static bool IsHeld(const void* reference) { return references_.Get().contains(reference); }
    static size_t HolderCount() { return references_.Get().size(); }

private:
    static inline SessionValue<std::set<const void*>> references_;
};
