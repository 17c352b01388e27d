// Makes the tutorial view's parts on the elements that views.json lays out for it: the pressable
// "Close Button", the page row (a PageSwiper on the element around the pages, which clips them
// to itself), the dot row built from the designers' indicator template, and the two arrows. The
// designers tune the swipe, the snap, the fades and the sounds in content/scene/tutorial_view.json.
// The game scene runs it after the views are built and before the view manager loads them.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Result.h"
#include "game/UI/Tutorial/ArrowGroup.h"
#include "game/UI/Tutorial/PageSwiper.h"
#include "game/UI/Views/ElementLayout.h"

class SoundLibrary;
class TutorialView;

namespace engine {
class SceneObject;
class SpriteCatalog;
}  // namespace engine

namespace UI::Buttons {
struct ButtonSettings;
class PressableButton;
}  // namespace UI::Buttons

class TutorialViewBuilder {
public:
    struct Layout {
        // The element whose children are the pages, in page order, and the element around it
        // that catches the drags and clips the row.
        std::string pagesParent;
        std::string swipeArea;
        UI::Tutorial::PageSwiper::Settings pageSwiper;
        // The element that holds the dots, the distance between dot centres, and one dot: it
        // needs a child "Selected", the mark of the shown page.
        std::string indicatorGroup;
        float indicatorSpacing = 0.0f;
        float fadeDuration = 0.0f;
        ElementLayout indicatorTemplate;
        std::string leftArrow;
        std::string rightArrow;
        UI::Tutorial::ArrowGroup::Settings arrowGroup;
        std::string closeButton;
        const SoundData* closeSound = nullptr;

        static engine::Result<Layout> Load(const std::filesystem::path& contentDirectory,
                                           const SoundLibrary& sounds);
        static engine::Result<Layout> Read(std::string_view text, const SoundLibrary& sounds);
    };

    TutorialViewBuilder(const Layout& layout, const UI::Buttons::ButtonSettings& buttons,
                        const engine::SpriteCatalog& sprites)
        : layout_(layout), buttons_(buttons), sprites_(sprites) {}

    // False, with one error line, when the view lacks one of the elements.
    bool Build(TutorialView& view) const;

    // The tutorial view under the game canvas, or nullptr.
    static TutorialView* FindView(const engine::SceneObject& canvas);

private:
    // A pressable button on the element that darkens itself while pressed.
    UI::Buttons::PressableButton& AddPressable(engine::SceneObject& button) const;

    const Layout& layout_;
    const UI::Buttons::ButtonSettings& buttons_;
    const engine::SpriteCatalog& sprites_;
};
