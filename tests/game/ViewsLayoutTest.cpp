/*
 * Follows the views from their JSON description to a running game. The first tests read layouts,
 * good and bad, and build single elements from them; the next build the game scene and check its
 * views through the view manager; the last ones tap buttons with a simulated finger and start the
 * whole app with a view to open. Opening a focused view stops game time, so the time scale serves
 * as a second sign of what is open.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/animation/Animator.h"
#include "engine/content/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputDriver.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SceneBuilder.h"
#include "game/Scene/ViewsLayout.h"
#include "game/UI/Popup.h"
#include "game/UI/ShadowText.h"
#include "game/UI/UIManager.h"
#include "game/UI/Views/ElementBuilder.h"
#include "game/UI/Views/ViewManager.h"
#include "game/UI/Views/ViewScript.h"

namespace {

const std::filesystem::path kContent = TIERFALL_CONTENT_DIR;
constexpr float kFrame = 1.0f / 60.0f;

// A views.json with one view around the given element (JSON text).
std::string OneView(const std::string& element) {
    // The text goes straight into the children array, so it may also hold several elements
    // separated by commas.
    return R"({"ViewManager": {"closeAllViewsOnStart": true}, "views": [
        {"type": "Settings", "name": "Settings View", "animations": "View", "children": [)" +
           element + "]}]}";
}

}  // namespace

TEST(ViewsLayoutTest, TheGameLayoutHasOneViewOfEachTypeAndThePopup) {
    auto layout = ViewsLayout::Load(kContent);
    ASSERT_TRUE(layout.Ok()) << layout.Error();
    std::set<ViewType> types;
    for (const ViewsLayout::View& view : layout.Value().views) {
        // The insert reports false for a type already in the set, which catches a view listed
        // twice.
        EXPECT_TRUE(types.insert(view.type).second) << NameOf(view.type);
        EXPECT_TRUE(layout.Value().animations.contains(view.animations));
        // Every view covers the canvas.
        EXPECT_EQ(view.root.anchorMin, (engine::Vector2{0.0f, 0.0f}));
        EXPECT_EQ(view.root.anchorMax, (engine::Vector2{1.0f, 1.0f}));
    }
    // With duplicates ruled out above, an equal count means that no type is left without a view.
    EXPECT_EQ(types.size(), kViewTypeNames.size());
    // Has to be an ASSERT, because the next line reads through the optional.
    ASSERT_TRUE(layout.Value().popup.has_value());
    EXPECT_EQ(layout.Value().popup->kind, ElementLayout::Kind::Popup);
    EXPECT_TRUE(layout.Value().closeAllViewsOnStart);
}

TEST(ViewsLayoutTest, ABadLayoutStopsWithOneLineNamingTheProblem) {
    struct Case {
        std::string text;
        const char* error;
    };
    // Each expected error is only a part of the message, enough to show that it names the faulty
    // field or file. "Nowhere" has no animation file, while "Popup" has one but lacks the Close
    // state a view needs.
    const Case cases[] = {
        {R"({"ViewManager": {"closeAllViewsOnStart": true}, "views": [
            {"type": "Shop", "name": "Shop View", "animations": "View"}]})",
         "views[0].type names an unknown view \"Shop\""},
        {OneView(R"({"name": "Odd", "kind": "button"})"),
         "kind must be group, image, text, shadowText, slider or popup, got \"button\""},
        {OneView(R"({"name": "Popup", "kind": "popup", "duration": 1, "animations": "Popup",
                     "children": [{"name": "Text", "kind": "text"}]})"),
         "of a popup must hold a shadowText for its message"},
        {OneView(R"({"name": "Volume", "kind": "slider", "min": 1, "max": 1, "value": 1})"),
         "max must be above min"},
        {OneView(R"({"name": "Label", "kind": "text", "term": "SETTINGS", "text": "x"})"),
         "text cannot be given together with a term"},
        {R"({"ViewManager": {"closeAllViewsOnStart": true}, "views": [
            {"type": "Settings", "name": "Settings View", "animations": "Nowhere"}]})",
         "Nowhere.json"},
        {R"({"ViewManager": {"closeAllViewsOnStart": true}, "views": [
            {"type": "Settings", "name": "Settings View", "animations": "Popup"}]})",
         "Popup.json: needs a state \"Close\""},
        {R"({"views": []})", "ViewManager"},
    };
    for (const Case& c : cases) {
        // The layout comes from the text, but the animations it names are still looked up in the
        // content folder.
        auto layout = ViewsLayout::Read(c.text, kContent);
        ASSERT_FALSE(layout.Ok()) << c.error;
        EXPECT_NE(layout.Error().find(c.error), std::string::npos) << layout.Error();
        EXPECT_EQ(layout.Error().find('\n'), std::string::npos) << layout.Error();
    }
}

TEST(ElementBuilderTest, BuildsEachKindOfElementFromItsLayout) {
    engine::Runtime runtime({.echoLog = false});
    std::string error;
    // A table with one term in two languages is enough here; English is in use until the test
    // switches to Spanish.
    ASSERT_TRUE(
        runtime.Texts().LoadText("Term,English,Spanish\nSOUND,SOUND,SONIDO\n", "terms", error));
    auto layout = ViewsLayout::Read(OneView(R"(
        {"name": "Title", "kind": "shadowText", "term": "SOUND", "stretch": true,
         "shadowOffset": [0, -8], "fontSize": 70, "color": "#FFC93C"},
        {"name": "Volume", "kind": "slider", "anchor": [0, 1], "size": [400, 40],
         "min": 0.25, "max": 2, "value": 1.5, "handleSize": [60, 60]},
        {"name": "Hidden", "kind": "image", "sprite": "ui/none", "active": false},
        {"name": "Popup", "kind": "popup", "duration": 2, "animations": "Popup", "children": [
            {"name": "Message", "kind": "shadowText"}]})"),
                                    kContent);
    ASSERT_TRUE(layout.Ok()) << layout.Error();
    // Left empty on purpose, so the image's sprite cannot be found. That must end in a log line
    // and not stop the build.
    engine::SpriteCatalog sprites;
    engine::SceneObject& root = runtime.CreateObject("Root");
    root.AddComponent<engine::RectTransform>();
    ElementBuilder builder(runtime, sprites, layout.Value().animations);
    engine::SceneObject& view = builder.Build(layout.Value().views[0].root, root);

    auto* title = view.Find("Title")->GetComponent<ShadowText>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->TextFace().text, "SOUND");
    EXPECT_EQ(title->TextShadow().text, "SOUND");
    EXPECT_EQ(title->TextFace().fontSize, 70.0f);
    EXPECT_EQ(title->TextFace().color, *engine::Color::FromHex("#FFC93C"));
    EXPECT_EQ(
        title->TextShadow().Object().GetComponent<engine::RectTransform>()->AnchoredPosition(),
        (engine::Vector2{0.0f, -8.0f}));
    // Both labels follow the language.
    runtime.Texts().SetCurrentLanguage("Spanish");
    EXPECT_EQ(title->TextFace().text, "SONIDO");
    EXPECT_EQ(title->TextShadow().text, "SONIDO");

    auto* slider = view.Find("Volume")->GetComponent<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->MinValue(), 0.25f);
    EXPECT_EQ(slider->MaxValue(), 2.0f);
    EXPECT_EQ(slider->Value(), 1.5f);
    ASSERT_NE(slider->HandleRect(), nullptr);
    EXPECT_EQ(slider->HandleRect()->Size(), (engine::Vector2{60.0f, 60.0f}));
    ASSERT_NE(slider->FillRect(), nullptr);
    // The fill covers the value's share of the range: (1.5 - 0.25) / (2 - 0.25) of 400 is about
    // 285.7.
    EXPECT_NEAR(slider->FillRect()->Size().x, 400.0f * (1.5f - 0.25f) / 1.75f, 0.01f);

    EXPECT_FALSE(view.Find("Hidden")->ActiveSelf());
    EXPECT_TRUE(runtime.GetLog().Contains("\"Hidden\" names the missing sprite \"ui/none\""));

    auto* popup = view.Find("Popup")->GetComponent<Popup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Duration(), 2.0f);
    // The popup must not catch the finger, or it would block what lies beneath it.
    EXPECT_FALSE(view.Find("Popup")->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
    popup->Show(Popup::Type::BoardIsFull);
    // The loaded terms hold only SOUND, so this message does not come from the table.
    EXPECT_EQ(view.Find("Message")->GetComponent<ShadowText>()->TextFace().text, "BOARD IS FULL");
}

TEST(ViewsLayoutTest, TheGameSceneHoldsEveryViewClosedAndTheHudPopupHidden) {
    auto content = GameContent::Load(kContent);
    ASSERT_TRUE(content.Ok()) << content.Error();
    // Only the managers this test is about, so that it does not depend on the others.
    content.Value().managerOrder = {"LoadManager", "ViewManager", "UIManager"};
    engine::SpriteCatalog sprites;
    std::string error;
    ASSERT_TRUE(sprites.LoadFolder((kContent / "sprites").string(), &error)) << error;
    // Declared after the content and the sprites, so the scene is destroyed before the data it was
    // built from.
    engine::Runtime runtime({.echoLog = false});
    SceneBuilder(runtime, content.Value(), sprites).BuildGameScene();

    ViewManager* manager = ViewManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The index is cast to a ViewType, so the names must stand in the order of the enum's values,
    // starting at zero.
    for (size_t i = 0; i < kViewTypeNames.size(); ++i) {
        ViewScript* view = manager->GetView(static_cast<ViewType>(i));
        ASSERT_NE(view, nullptr) << kViewTypeNames[i];
        EXPECT_FALSE(view->Object().ActiveSelf()) << kViewTypeNames[i];
        EXPECT_EQ(view->Object().Parent()->Name(), "Views");
        // Banners let the finger through, panels catch it.
        EXPECT_EQ(view->Object().GetComponent<engine::CanvasGroup>()->blocksRaycasts,
                  view->Group() == ViewGroup::Focused)
            << kViewTypeNames[i];
    }
    ASSERT_NE(UIManager::Instance(), nullptr);
    Popup* popup = UIManager::Instance()->GetPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->Object().ActiveSelf());
    // Every picture the layout names is in the sprite folder.
    for (const engine::Log::Line& line : runtime.GetLog().Lines()) {
        EXPECT_EQ(line.text.find("views.json"), std::string::npos) << line.text;
    }

    manager->Open(ViewType::Settings);
    runtime.Step(kFrame);
    // Settings belongs to the focused views, so the game is paused one frame after it opens.
    EXPECT_EQ(runtime.GetTime().TimeScale(), 0.0f);
    manager->ForceCloseAll();
}

// The game scene of the real content with only the view and HUD managers, played by a finger.
class TappedScene {
public:
    // Unlike a scene that starts with a view open, this one leaves them all closed; each test
    // opens what it needs and runs the open animation itself.
    TappedScene() {
        auto loaded = GameContent::Load(kContent);
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        content = std::move(loaded.Value());
        content.managerOrder = {"LoadManager", "ViewManager", "UIManager"};
        std::string error;
        EXPECT_TRUE(sprites.LoadFolder((kContent / "sprites").string(), &error)) << error;
        SceneBuilder(runtime, content, sprites).BuildGameScene();
        manager = ViewManager::Instance();
    }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            runtime.Step(kFrame);
        }
    }
    // A tap on the centre of the named element of the view, once its open animation is over.
    void Tap(ViewType type, const char* element) {
        engine::SceneObject* target = manager->GetView(type)->Object().Find(element);
        ASSERT_NE(target, nullptr) << element;
        engine::Vector2 world = target->GetComponent<engine::RectTransform>()->WorldCenter().XY();
        ASSERT_TRUE(driver.PointerDownWorld(world));
        runtime.Step(kFrame);
        ASSERT_TRUE(driver.PointerUpWorld(world));
        // This is the frame of the release. The button clicks in the next one, which the caller
        // has to run.
        runtime.Step(kFrame);
    }
    // Gives the view now open in the Focused group, or null when there is none.
    ViewScript* Open() const { return manager->OpenView(ViewGroup::Focused); }
    ViewScript* View(ViewType type) const { return manager->GetView(type); }

    GameContent content;
    engine::SpriteCatalog sprites;
    engine::Runtime runtime{{.echoLog = false}};
    // Takes the runtime's input, so it must be declared after the runtime.
    engine::InputDriver driver{runtime.Input()};
    ViewManager* manager = nullptr;
};

TEST(ViewsLayoutTest, TheButtonsOfTheViewsCloseAndSwitchThemWhenTapped) {
    TappedScene game;
    ASSERT_NE(game.manager, nullptr);

    game.manager->Open(ViewType::BuyPlot);
    game.Run(0.5f);
    game.Tap(ViewType::BuyPlot, "Close Button");
    // A pressable button clicks one frame after the release.
    game.Run(kFrame);
    // Only a frame has passed since the click: a view stops counting as open when it starts to
    // close, not when its animation ends.
    EXPECT_EQ(game.Open(), nullptr);

    game.manager->Open(ViewType::Settings);
    game.Run(0.5f);
    game.Tap(ViewType::Settings, "Tutorial Button");
    game.Run(kFrame);
    // The tutorial takes the place of Settings as the focused view.
    EXPECT_EQ(game.Open(), game.View(ViewType::Tutorial));
    game.Run(0.5f);
    game.Tap(ViewType::Tutorial, "Close Button");
    game.Run(kFrame);
    // Closing the tutorial brings Settings back without a call from the test, and the game stays
    // paused across the change.
    EXPECT_EQ(game.Open(), game.View(ViewType::Settings));
    EXPECT_EQ(game.runtime.GetTime().TimeScale(), 0.0f);
    game.Run(0.5f);
    game.Tap(ViewType::Settings, "Close Button");
    game.Run(kFrame);
    EXPECT_EQ(game.Open(), nullptr);
    // Game time runs again only now that no focused view is left.
    EXPECT_EQ(game.runtime.GetTime().TimeScale(), 1.0f);

    // A second tap while the view plays its close animation does nothing.
    game.manager->Open(ViewType::Settings);
    game.Run(0.5f);
    game.Tap(ViewType::Settings, "Close Button");
    game.Run(kFrame);
    // Settings is still on the screen here, one frame into its closing. If its buttons still
    // worked, the tutorial would open and the last check would find it.
    game.Tap(ViewType::Settings, "Tutorial Button");
    game.Run(kFrame);
    EXPECT_EQ(game.Open(), nullptr);
}

TEST(ViewsLayoutTest, TheDeveloperSwitchOpensItsViewOnceTheLoadingScreenIsGone) {
    GameApp::Config config;
    config.contentDir = kContent;
    config.memoryStore = true;
    config.echoLog = false;
    config.openView = "Shop";
    auto unknown = GameApp::Create(config);
    // A view name that does not exist is refused when the app is created, before anything is
    // started.
    ASSERT_FALSE(unknown.Ok());
    EXPECT_NE(unknown.Error().find("unknown view \"Shop\""), std::string::npos) << unknown.Error();

    config.openView = "Settings";
    auto created = GameApp::Create(config);
    // Checked before the value is moved out, since a failed result holds no app.
    ASSERT_TRUE(created.Ok()) << created.Error();
    std::unique_ptr<GameApp> app = std::move(created.Value());
    app->Start();
    bool openedUnderTheLoadingScreen = false;
    // Three hundred frames are five seconds of game steps, which must be enough for loading to end
    // and the view to open.
    for (int frame = 0; frame < 300; ++frame) {
        app->Step(kFrame);
        const bool loading = app->Runtime().FindObject("Loading Canvas") != nullptr;
        ViewManager* manager = ViewManager::Instance();
        // Looked at after every frame, because a view that opened too early would look correct at
        // the end. The manager may not exist yet in the first frames, hence the null check.
        if (loading && manager != nullptr && manager->OpenView(ViewGroup::Focused) != nullptr) {
            openedUnderTheLoadingScreen = true;
        }
    }
    EXPECT_FALSE(openedUnderTheLoadingScreen);
    ASSERT_NE(ViewManager::Instance(), nullptr);
    // Together with the flag above this shows both halves: not open during loading, open
    // afterwards.
    EXPECT_EQ(ViewManager::Instance()->OpenView(ViewGroup::Focused),
              ViewManager::Instance()->GetView(ViewType::Settings));
    EXPECT_EQ(app->Runtime().GetTime().TimeScale(), 0.0f);
}
