// The single pause mechanism of the game: the global time scale is 0 while at least one holder
// asks for a pause. Holders are the pausing views, the app losing focus and the powerup
// onboarding; each is identified by its address.
#pragma once

#include <cstddef>
#include <set>

class TimeManager {
public:
    static void Pause(const void* reference);
    static void Resume(const void* reference);
    static bool IsHeld(const void* reference) { return References().contains(reference); }
    static size_t HolderCount() { return References().size(); }
    // Forgets every holder; a new game starts with none (the set outlives a single game).
    static void Reset() { References().clear(); }

private:
    static std::set<const void*>& References();
};
