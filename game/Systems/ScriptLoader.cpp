/*
 * Initializes the managers one by one, front to back; each pointer must be valid.
 */
#include "game/Systems/ScriptLoader.h"

void ScriptLoader::InitializeManagers() {
    for (Manager* manager : managerOrder_) {
        manager->Initialize();
    }
}
