// For tests of normal play: a store that says the first play and the powerup lesson are over, as
// a returning player's does, so the game scene starts the wave loop at once instead of leading a
// new player through the onboarding (which also wipes the store first), and the first powerup box
// does not pause the game for its lesson.
#pragma once

#include "engine/storage/PreferenceStore.h"
#include "game/Scene/GameContent.h"
#include "game/Systems/LoadManager.h"
#include "game/Systems/Onboarding/OnboardingManager.h"

namespace PastOnboarding {

inline void Mark(engine::PreferenceStore& prefs) {
    prefs.SetInt(OnboardingManager::SaveKey, 1);
    prefs.SetInt(OnboardingManager::PowerupKey, 1);
}

// The same for a store that a start of this build must not reset: it was last reset for this
// build, as a returning player's store was.
inline void Mark(engine::PreferenceStore& prefs, const GameContent& content) {
    prefs.SetInt(LoadManager::BuildCodeKey, content.loadManager.buildCode);
    Mark(prefs);
}

}  // namespace PastOnboarding
