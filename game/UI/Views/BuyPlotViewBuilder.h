// Makes the plot view's two buttons on the elements that views.json lays out for it: the
// purchase button (a pressable part and the plot button over the "Buy Plot Button" image, with
// its "Price Text" and "Popup") and the pressable "Close Button". The designers describe their
// looks, pressed parts and sounds in content/scene/buy_plot_view.json. The game scene runs it
// after the views are built and before the view manager loads them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/UI/Views/ViewButtonPress.h"

class BuyPlotView;
class SoundLibrary;
struct SoundData;

namespace engine {
class SceneObject;
class SpriteCatalog;
}  // namespace engine

namespace UI::Buttons {
struct ButtonSettings;
class PressableButton;
}  // namespace UI::Buttons

class BuyPlotViewBuilder {
public:
    using Press = ViewButtonPress;

    struct Layout {
        // Sprites of the purchase button's image while the money reaches the price, and not.
        std::string enabledFace;
        std::string disabledFace;
        Press buyPlotButton;
        Press closeButton;
        const SoundData* buySound = nullptr;
        const SoundData* disabledSound = nullptr;

        static engine::Result<Layout> Load(const std::filesystem::path& contentDirectory,
                                           const SoundLibrary& sounds);
    };

    BuyPlotViewBuilder(const Layout& layout, const UI::Buttons::ButtonSettings& buttons,
                       const engine::SpriteCatalog& sprites)
        : layout_(layout), buttons_(buttons), sprites_(sprites) {}

    // False, with one error line, when the view lacks one of the elements.
    bool Build(BuyPlotView& view) const;

    // The plot view under the game canvas, or nullptr.
    static BuyPlotView* FindView(const engine::SceneObject& canvas);

private:
    const Layout& layout_;
    const UI::Buttons::ButtonSettings& buttons_;
    const engine::SpriteCatalog& sprites_;
};
