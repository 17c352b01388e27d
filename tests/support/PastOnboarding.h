// For tests of normal play: a store that says the first play is over, as a returning player's
// does, so the game scene starts the wave loop at once instead of leading a new player through the
// onboarding (which also wipes the store first).
#pragma once

#include "engine/storage/PreferenceStore.h"
#include "game/Scene/GameContent.h"
#include "game/Systems/LoadManager.h"
#include "game/Systems/Onboarding/OnboardingManager.h"

namespace PastOnboarding {

// The main onboarding is done; the powerup onboarding still comes with the first powerup.
inline void Mark(engine::PreferenceStore& prefs) {
    prefs.SetInt(OnboardingManager::SaveKey, 1);
}

// The same for a store that a start of this build must not reset: it was last reset for this
// build, as a returning player's store was.
inline void Mark(engine::PreferenceStore& prefs, const GameContent& content) {
    prefs.SetInt(LoadManager::BuildCodeKey, content.loadManager.buildCode);
    Mark(prefs);
}

// Both onboardings are done.
inline void MarkAll(engine::PreferenceStore& prefs) {
    Mark(prefs);
    prefs.SetInt(OnboardingManager::PowerupKey, 1);
}

}  // namespace PastOnboarding
