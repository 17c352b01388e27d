/*
 * Sets the object active or inactive to match LoadManager's cheats flag.
 */
#include "game/Systems/Testing/SetActiveOnCheats.h"

#include "engine/scene/SceneObject.h"
#include "game/Systems/LoadManager.h"

void SetActiveOnCheats::Initialize() {
    Object().SetActive(LoadManager::CheatsEnabled());
}
