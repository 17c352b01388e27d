// The one start-up entry point of the game scene: calls Initialize on every system manager in the
// designers' order, before any object's first frame. The order is designer data; the managers
// read each other while initializing, so the order is theirs to keep right.
#pragma once

#include <vector>

#include "game/Systems/Manager.h"

class ScriptLoader : public engine::Component {
public:
    explicit ScriptLoader(std::vector<Manager*> managerOrder)
        : managerOrder_(std::move(managerOrder)) {}

    // Called once by the game scene when its objects have been created.
    void InitializeManagers();

    const std::vector<Manager*>& ManagerOrder() const { return managerOrder_; }

private:
    std::vector<Manager*> managerOrder_;
};
