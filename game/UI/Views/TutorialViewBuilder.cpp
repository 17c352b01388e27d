/*
 * Turns the tutorial's JSON content into a Layout and then attaches working parts to elements that
 * already stand in the scene. Load and Read both end in Parse, which hands back either a complete
 * Layout or the reader's error. Build looks up every named element before it adds anything, so a
 * failed lookup leaves the view as it was. After that the order is fixed by what each part needs:
 * the dot group goes into the swiper, and the swiper into the arrows. The builder keeps only
 * references to its layout, button settings and sprite catalog, so these must live at least as
 * long as it does.
 */
#include "game/UI/Views/TutorialViewBuilder.h"

#include <vector>

#include "engine/content/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/EaseContent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "game/Audio/SoundLibrary.h"
#include "game/UI/Buttons/PressableButton.h"
#include "game/UI/Tutorial/IndicatorGroup.h"
#include "game/UI/Tutorial/PageIndicator.h"
#include "game/UI/Views/ElementBuilder.h"
#include "game/UI/Views/TutorialView.h"

namespace {

using Loaded = engine::Result<TutorialViewBuilder::Layout>;

// Shared by the check at load and the lookup in Build, so both mean the same child.
constexpr const char* kSelected = "Selected";

// Searches depth first through all levels, so a "Selected" nested inside another child counts too.
// The name of `element` itself is not compared, and an element without children gives false.
bool HasChild(const ElementLayout& element, const std::string& name) {
    for (const ElementLayout& child : element.children) {
        if (child.name == name || HasChild(child, name)) {
            return true;
        }
    }
    return false;
}

// Single reads are not checked one by one. The reader is asked before the first read and again at
// the end, so content that fails in between yields its error and no half-filled Layout.
Loaded Parse(const engine::ContentReader& reader, const SoundLibrary& sounds) {
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    const engine::ContentObject root = reader.Root();
    TutorialViewBuilder::Layout layout;

    const engine::ContentObject swiper = root.ReadObject("pageSwiper");
    layout.pagesParent = swiper.ReadText("pagesParent");
    layout.swipeArea = swiper.ReadText("swipeArea");
    // The braces hold the lowest and highest value given to the reader: 0 to 1 for the threshold,
    // 0 to 10 for the duration.
    layout.pageSwiper.swipeThreshold = swiper.ReadFloat("swipeThreshold", {0.0f, 1.0f});
    layout.pageSwiper.moveDuration = swiper.ReadFloat("moveDuration", {0.0f, 10.0f});
    layout.pageSwiper.moveEasing =
        engine::ReadEase(swiper, "moveEasing", layout.pageSwiper.moveEasing);
    layout.pageSwiper.swipingSound = sounds.Read(swiper, "swipingSound");

    const engine::ContentObject indicators = root.ReadObject("indicatorGroup");
    layout.indicatorGroup = indicators.ReadText("object");
    layout.indicatorSpacing = indicators.ReadFloat("spacing", {0.0f, 2000.0f});
    layout.fadeDuration = indicators.ReadFloat("fadeDuration", {0.0f, 10.0f});
    const engine::ContentObject dot = indicators.ReadObject("indicatorTemplate");
    layout.indicatorTemplate = ElementLayout::Read(dot);
    // Tested only while everything before it has been read without error; otherwise a template
    // that could not be read would also be reported as lacking its child.
    if (reader.Ok() && !HasChild(layout.indicatorTemplate, kSelected)) {
        indicators.Fail("indicatorTemplate", "needs a child \"Selected\" with a picture");
    }

    const engine::ContentObject arrows = root.ReadObject("arrowGroup");
    layout.leftArrow = arrows.ReadText("leftArrow");
    layout.rightArrow = arrows.ReadText("rightArrow");
    layout.arrowGroup.changeInteractability = arrows.ReadBool("changeInteractability");
    layout.arrowGroup.clickSound = sounds.Read(arrows, "clickSound");
    layout.arrowGroup.blockSound = sounds.Read(arrows, "blockSound");

    const engine::ContentObject close = root.ReadObject("closeButton");
    layout.closeButton = close.ReadText("object");
    layout.closeSound = sounds.Read(close, "clickSound");
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return Loaded::Success(std::move(layout));
}

// Lets a lookup and a component query be chained: a name that was not found and an object without
// a T both come out as nullptr, which leaves Build a single test per element.
template <class T>
T* Part(engine::SceneObject* object) {
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

}  // namespace

Loaded TutorialViewBuilder::Layout::Load(const std::filesystem::path& contentDirectory,
                                         const SoundLibrary& sounds) {
    return Parse(engine::ContentReader::Open(contentDirectory / "scene" / "tutorial_view.json"),
                 sounds);
}

// Takes the content from memory and gives the reader the same file name that Load opens; from
// there both follow the same path through Parse.
Loaded TutorialViewBuilder::Layout::Read(std::string_view text, const SoundLibrary& sounds) {
    return Parse(engine::ContentReader::FromText(text, "tutorial_view.json"), sounds);
}

// Meant to run once per view, since each successful call adds another set of components to the
// same elements.
bool TutorialViewBuilder::Build(TutorialView& view) const {
    engine::SceneObject& object = view.Object();
    auto* pages = Part<engine::RectTransform>(object.Find(layout_.pagesParent));
    auto* swipeArea = Part<engine::Graphic>(object.Find(layout_.swipeArea));
    engine::SceneObject* dots = object.Find(layout_.indicatorGroup);
    auto* left = Part<engine::Graphic>(object.Find(layout_.leftArrow));
    auto* right = Part<engine::Graphic>(object.Find(layout_.rightArrow));
    auto* close = Part<engine::Graphic>(object.Find(layout_.closeButton));
    if (pages == nullptr || swipeArea == nullptr || dots == nullptr || left == nullptr ||
        right == nullptr || close == nullptr) {
        object.GetRuntime().GetLog().Error(
            "The tutorial view needs the elements that tutorial_view.json names: the pages' "
            "parent, the swipe area, the arrows and the close button (pictures) and the dots' "
            "row; its parts are left out");
        return false;
    }
    // The dot template keeps its own copy of the layout; the sprite catalog outlives the scene,
    // as every picture of it needs.
    engine::Runtime* runtime = &object.GetRuntime();
    const engine::SpriteCatalog* sprites = &sprites_;
    // Captures values and two pointers but not `this`, so the group can go on making dots after
    // the builder is gone. Each call builds one dot under `parent` and ties its fade to the dot's
    // "Selected" picture.
    auto makeDot =
        [runtime, sprites, dotLayout = layout_.indicatorTemplate,
         fade = layout_.fadeDuration](engine::SceneObject& parent) -> UI::Tutorial::PageIndicator& {
        const ElementBuilder::Animations none;
        engine::SceneObject& made =
            ElementBuilder(*runtime, *sprites, none).Build(dotLayout, parent);
        // The layout has been checked for a "Selected" child at load.
        auto* selected = Part<engine::Graphic>(made.Find(kSelected));
        return made.AddComponent<UI::Tutorial::PageIndicator>(*selected, fade);
    };
    // The group receives the function instead of finished dots, so the number of dots is not
    // settled here.
    auto& indicators =
        dots->AddComponent<UI::Tutorial::IndicatorGroup>(makeDot, layout_.indicatorSpacing);
    // The mask belongs on the area around the pages, not on the pages' parent, so that the window
    // keeps its place while the row slides behind it.
    swipeArea->Object().AddComponent<engine::RectMask>();
    auto& swiper = swipeArea->Object().AddComponent<UI::Tutorial::PageSwiper>(*pages, indicators,
                                                                              layout_.pageSwiper);
    // The arrows get no click sound through SetClickSound, unlike the close button below; their
    // click and block sounds travel inside the arrow group's settings.
    auto& arrows = object.AddComponent<UI::Tutorial::ArrowGroup>(
        swiper, AddPressable(left->Object()), AddPressable(right->Object()), layout_.arrowGroup);
    UI::Buttons::PressableButton& closeButton = AddPressable(close->Object());
    closeButton.SetClickSound(layout_.closeSound);
    // Comes last because it needs all three parts finished.
    view.SetParts(closeButton, swiper, arrows);
    return true;
}

// With several tutorial views under the canvas the first one found wins.
TutorialView* TutorialViewBuilder::FindView(const engine::SceneObject& canvas) {
    std::vector<TutorialView*> views;
    canvas.GetComponentsInChildren(views, true);
    return views.empty() ? nullptr : views.front();
}

// The picture pushed here is not tested for null: Build passes only objects that it reached
// through their own Graphic. A click sound is left to the caller.
UI::Buttons::PressableButton& TutorialViewBuilder::AddPressable(engine::SceneObject& button) const {
    auto& pressable = button.AddComponent<UI::Buttons::PressableButton>(buttons_);
    pressable.darkenElements.push_back(button.GetComponent<engine::Graphic>());
    return pressable;
}
