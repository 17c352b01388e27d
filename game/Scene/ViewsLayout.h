// The designers' data of the views (content/scene/views.json): the view manager's switch, each
// view's type, animations and layout, the HUD popup, and the animation files they name (read
// from content/animations). Loaded at start with the rest of the game's content.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Result.h"
#include "game/UI/Views/ElementLayout.h"
#include "game/UI/Views/ViewType.h"

struct ViewsLayout {
    struct View {
        ViewType type = ViewType::Settings;
        // The name of the animation file with the view's "Open" and "Close" states.
        std::string animations;
        // A view covers the whole canvas: its root is stretched whatever the file says.
        ElementLayout root;
    };

    bool closeAllViewsOnStart = true;
    std::vector<View> views;
    std::optional<ElementLayout> popup;
    // Elements of the HUD that this file lays out (the developer tools' row), built under the
    // canvas's "HUD" object.
    std::vector<ElementLayout> hud;
    // The designers' list of test components: which component goes on which HUD element, and
    // for the swipers their direction and the label that shows where they stand.
    struct TestComponent {
        enum class Kind { SetActiveOnCheats, TowerSwiper, WaveSwiper };
        Kind kind = Kind::SetActiveOnCheats;
        std::string object;
        bool right = false;
        std::string label;
    };
    std::vector<TestComponent> testComponents;
    std::map<std::string, std::shared_ptr<const engine::AnimatorController>, std::less<>>
        animations;

    // Reads scene/views.json and the animation files it names below the content folder.
    static engine::Result<ViewsLayout> Load(const std::filesystem::path& contentDirectory);
    // The same from the text of views.json; animation files are still read from the folder.
    static engine::Result<ViewsLayout> Read(std::string_view text,
                                                   const std::filesystem::path& contentDirectory);
};
