// Keeps its object in a cheats build only: the row that holds the developer swipers, for one.
#pragma once

#include "engine/scene/Component.h"
#include "game/Systems/Testing/ITestComponent.h"

class SetActiveOnCheats : public engine::Component, public ITestComponent {
public:
    void Initialize() override;
};
