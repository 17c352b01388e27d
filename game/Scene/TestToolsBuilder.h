// Puts the developer tools of the views file on the HUD elements they name: SetActiveOnCheats on
// their row, and on each arrow a button with its wave or tier swiper. The HUD manager
// initializes the list it returns, which decides whether a cheats build shows them.
#pragma once

#include <vector>

#include "game/Scene/ViewsLayout.h"

namespace engine {
class SceneObject;
}

namespace UI::Buttons {
struct ButtonSettings;
}

class ITestComponent;

class TestToolsBuilder {
public:
    TestToolsBuilder(const ViewsLayout& layout, const UI::Buttons::ButtonSettings& buttons)
        : layout_(layout), buttons_(buttons) {}

    // `hud` holds the elements the list names; a missing one is logged and left out.
    std::vector<ITestComponent*> Build(engine::SceneObject& hud) const;

private:
    const ViewsLayout& layout_;
    const UI::Buttons::ButtonSettings& buttons_;
};
