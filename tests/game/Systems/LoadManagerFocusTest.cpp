/*
 * Checks how the load manager answers the back key and a change of focus. Each test builds a small
 * game with a stub platform that counts moves to the background and, if wanted, a view manager
 * with a stub settings view. Input goes in through the driver and takes effect when a frame is
 * stepped; the results are read from the view, the time scale and the pause holders.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputDriver.h"
#include "engine/scene/SceneObject.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/LoadManager.h"
#include "game/Systems/TimeManager.h"
#include "game/UI/Views/ViewManager.h"
#include "game/UI/Views/ViewScript.h"

namespace {

// A phone: it can send the app's task to the background.
class AndroidPlatform : public engine::Platform {
public:
    bool IsAndroid() const override { return true; }
    void MoveTaskToBack() override { ++movedToBack; }
    std::string Name() const override { return "android"; }
    int movedToBack = 0;
};

// The settings view as far as the back key and focus care: a Focused view that pauses.
class SettingsStub : public ViewScript {
public:
    ViewType Type() const override { return ViewType::Settings; }
    ViewGroup Group() const override { return ViewGroup::Focused; }

protected:
    // Makes the open view hold the pause itself, separately from the load manager's hold on lost
    // focus.
    bool Pause() const override { return true; }
};

// The load manager of one game, with or without a view manager and its settings view.
struct Game {
    explicit Game(bool android, bool withViews = true)
        : runtime({.echoLog = false,
                   .platform = android ? std::make_unique<AndroidPlatform>()
                                       : std::make_unique<engine::Platform>()}) {
        // The session comes first because it clears static events and pause holders when it
        // begins, which would undo whatever the managers below had set up.
        runtime.CreateObject("Game Session").AddComponent<GameSession>();
        loadManager =
            &runtime.CreateObject("LoadManager").AddComponent<LoadManager>(LoadManager::Settings{});
        loadManager->Initialize();
        if (withViews) {
            engine::SceneObject& views = runtime.CreateObject("Views");
            // Placed under the views object before the view manager is initialised with that
            // object.
            settings = &runtime.CreateObject("Settings", &views).AddComponent<SettingsStub>();
            runtime.CreateObject("ViewManager")
                .AddComponent<ViewManager>(&views, true)
                .Initialize();
        }
    }

    void Frame() { runtime.Step(1.0f / 60.0f); }
    // On the desktop platform the cast gives null and the answer is 0.
    int MovedToBack() {
        auto* phone = dynamic_cast<AndroidPlatform*>(&runtime.GetPlatform());
        return phone != nullptr ? phone->movedToBack : 0;
    }
    float TimeScale() { return runtime.GetTime().TimeScale(); }

    engine::Runtime runtime;
    // Built from the runtime's input, so it has to stay declared after the runtime.
    engine::InputDriver driver{runtime.Input()};
    LoadManager* loadManager = nullptr;
    SettingsStub* settings = nullptr;
};

}  // namespace

TEST(LoadManagerFocusTest, BackKeyClosesTheViewElseMinimisesOnAndroidOnly) {
    struct Case {
        const char* name;
        bool android;
        bool withViews;
        bool viewOpen;
        int movedToBack;
    };
    const Case cases[] = {
        {"desktop with the settings open closes them", false, true, true, 0},
        {"desktop with nothing open does nothing", false, true, false, 0},
        {"android with the settings open closes them", true, true, true, 0},
        {"android with nothing open goes to the background", true, true, false, 1},
        {"android without any view manager goes to the background", true, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game(c.android, c.withViews);
        if (c.viewOpen) {
            ViewManager::Instance()->Open(ViewType::Settings);
            ASSERT_TRUE(game.settings->IsOpen());
        }
        game.Frame();
        EXPECT_EQ(game.MovedToBack(), 0) << "no back key, nothing happens";
        game.driver.PressBack();
        // The second frame shows that the press is used up. If it acted again on Android, the
        // first frame would close the settings and the second would send the game to the
        // background, giving 1 instead of 0.
        game.Frame();
        game.Frame();
        if (game.settings != nullptr) {
            EXPECT_FALSE(game.settings->IsOpen());
        }
        EXPECT_EQ(game.MovedToBack(), c.movedToBack) << "one press acts once";
    }
}

TEST(LoadManagerFocusTest, LosingFocusPausesAndOpensTheSettingsWhichOutlastTheReturn) {
    Game game(false);
    game.driver.SetFocus(false);
    game.Frame();
    // Two holders now stop the clock, the load manager and the settings view it opened, so play
    // resumes only when both have let go.
    EXPECT_TRUE(TimeManager::IsHeld(game.loadManager));
    EXPECT_TRUE(game.settings->IsOpen());
    EXPECT_EQ(game.TimeScale(), 0.0f);

    game.driver.SetFocus(true);
    game.Frame();
    EXPECT_FALSE(TimeManager::IsHeld(game.loadManager)) << "the focus holder lets go at once";
    EXPECT_EQ(game.TimeScale(), 0.0f) << "the open settings still hold the pause";

    game.driver.PressBack();
    game.Frame();
    EXPECT_EQ(game.TimeScale(), 1.0f) << "closing the settings resumes play";
    EXPECT_EQ(TimeManager::HolderCount(), 0u);
}

TEST(LoadManagerFocusTest, ADestroyedLoadManagerHearsNoFocus) {
    // Without views the load manager is the only one here that could hold the pause, so a holder
    // count of 0 after the focus is lost shows that it no longer reacts.
    Game game(false, false);
    game.loadManager->Object().Destroy();
    game.Frame();
    EXPECT_EQ(game.runtime.Input().OnFocusChanged.HandlerCount(), 0u);
    game.driver.SetFocus(false);
    game.Frame();
    EXPECT_EQ(TimeManager::HolderCount(), 0u);
}
