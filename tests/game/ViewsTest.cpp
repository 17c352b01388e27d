/*
 * Exercises the UI views and their manager inside a real engine runtime that is stepped by hand at
 * 60 frames per second. Each test builds a ViewsFixture, adds views under one parent and calls
 * Start, which creates the manager and initializes it; what follows is judged from a text log, the
 * view each group holds open and the views that hold time paused. A group has one open view at a
 * time, and a pausing view keeps the time scale at 0 until it closes. Closing has two stages: the
 * group and the pause are given up inside the call, while hiding and OnViewClosed wait for the
 * clip, so tests must run frames to see the end.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/Scene/ViewsBuilder.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/TimeManager.h"
#include "game/UI/Views/SettingsView.h"
#include "game/UI/Views/TutorialView.h"
#include "game/UI/Views/ViewManager.h"
#include "game/UI/Views/ViewScript.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Loads one of the shipped animation files, so the tests depend on the real clip lengths. The
// check is an EXPECT because gtest's ASSERT macros return without a value and do not compile in a
// function that returns something. The result is shared and const, so one controller can serve all
// the animators of a fixture.
std::shared_ptr<const engine::AnimatorController> ContentClips(const char* file) {
    auto loaded = engine::AnimatorController::Load(std::filesystem::path(TIERFALL_CONTENT_DIR) /
                                                   "animations" / file);
    EXPECT_TRUE(loaded.Ok()) << loaded.Error();
    return std::make_shared<const engine::AnimatorController>(std::move(loaded.Value()));
}

// A view that writes down every hook the base class calls, with what it sees at that moment.
class RecordingView : public ViewScript {
public:
    // The log is kept by reference, so the vector passed in must outlive the view, including the
    // hooks that run while the view is being destroyed.
    RecordingView(ViewType type, ViewGroup group, bool pause, std::vector<std::string>& log)
        : type_(type), group_(group), pause_(pause), log_(log) {}

    ViewType Type() const override { return type_; }
    ViewGroup Group() const override { return group_; }

protected:
    bool Pause() const override { return pause_; }
    void LoadView() override { log_.push_back("LoadView"); }
    void RegisterEvents() override { log_.push_back("RegisterEvents"); }
    void UnregisterEvents() override { log_.push_back("UnregisterEvents"); }
    void UpdateData() override {
        log_.push_back(std::string("UpdateData ") + (Object().ActiveSelf() ? "shown" : "hidden"));
    }
    // The suffix tells whether this view already holds the pause when the hook runs, which fixes
    // the order of pausing and notifying, not just that both happen.
    void OnBeingOpen() override {
        log_.push_back(std::string("OnBeingOpen ") + (Object().ActiveSelf() ? "shown" : "hidden") +
                       (TimeManager::IsHeld(this) ? " paused" : " running"));
    }
    // CanOpen on the view itself serves as a probe: it is false while a view occupies the group
    // and true once the group has been given up. The entry therefore shows whether the release
    // came before this hook.
    void OnBeingClosed() override {
        log_.push_back(std::string("OnBeingClosed ") +
                       (GetViewManager()->CanOpen(*this) ? "group free" : "group held") +
                       (TimeManager::IsHeld(this) ? " paused" : " running"));
    }
    void OnOpenAnimationEnded() override { log_.push_back("OnOpenAnimationEnded"); }

private:
    ViewType type_;
    ViewGroup group_;
    bool pause_;
    std::vector<std::string>& log_;
};

// A views parent with the game's six view classes (or recording views), each with the game's
// view clips, and a view manager over them.
class ViewsFixture {
public:
    // Before the runtime: views write into it while the runtime destroys them.
    std::vector<std::string> log;
    engine::Runtime runtime{{.echoLog = false}};
    // Members are initialized from top to bottom, so the runtime has to stay above everything
    // created in it.
    GameSession& session = runtime.CreateObject("Game Session").AddComponent<GameSession>();
    engine::SceneObject& parent = runtime.CreateObject("Views");
    std::shared_ptr<const engine::AnimatorController> clips = ContentClips("View.json");
    ViewManager* manager = nullptr;

    ViewScript& AddGameView(ViewType type) {
        engine::SceneObject& object = runtime.CreateObject(std::string(NameOf(type)), &parent);
        ViewScript& view = ViewsBuilder::AddView(object, type);
        object.AddComponent<engine::Animator>(clips);
        return view;
    }
    // Group and pause are free choices of the test and need not match those of the game's view of
    // that type. With animated set to false the object gets no Animator, which makes opening and
    // closing finish within the call.
    RecordingView& AddRecordingView(ViewType type, ViewGroup group, bool pause,
                                    bool animated = true) {
        engine::SceneObject& object = runtime.CreateObject("Recording", &parent);
        auto& view = object.AddComponent<RecordingView>(type, group, pause, log);
        if (animated) {
            object.AddComponent<engine::Animator>(clips);
        }
        return view;
    }
    void AddAllGameViews() {
        for (size_t i = 0; i < kViewTypeNames.size(); ++i) {
            AddGameView(static_cast<ViewType>(i));
        }
    }
    // Call this after the views have been added, as every test here does. Initialize is called
    // directly, so the manager is ready without a frame having been stepped.
    ViewManager& Start(bool closeAllViewsOnStart = true) {
        manager = &runtime.CreateObject("ViewManager")
                       .AddComponent<ViewManager>(&parent, closeAllViewsOnStart);
        manager->Initialize();
        return *manager;
    }
    // Valid only after Start, since manager is null until then, and only for a type that was
    // added, because the pointer from GetView is dereferenced unchecked.
    ViewScript& View(ViewType type) { return *manager->GetView(type); }
    // Steps whole frames until the summed frame time reaches the given seconds, so 0.25 comes to
    // about 15 steps. Rounding in the float sum can add one frame, which is why tests leave a
    // margin around the end of a clip.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            runtime.Step(kFrame);
        }
    }
    // Writes the view's three events into the log under the given name.
    void RecordEvents(ViewScript& view, const std::string& name) {
        // The handlers keep a pointer to this string. A deque does not move its elements when it
        // grows at the end, so earlier tags stay valid as more views are recorded; a vector could
        // reallocate and leave them dangling.
        const std::string* tag = &names.emplace_back(name);
        auto record = [this, tag](const char* event) { log.push_back(*tag + "." + event); };
        connections.emplace_back(view.OnViewOpened.Subscribe([record] { record("OnViewOpened"); }));
        connections.emplace_back(view.OnSubmitted.Subscribe([record] { record("OnSubmitted"); }));
        connections.emplace_back(view.OnViewClosed.Subscribe([record] { record("OnViewClosed"); }));
    }

    // Both members stand below the runtime and so are destroyed before it, connections first. The
    // handlers are thus gone before the names and the log they use, and events raised during the
    // runtime's teardown are not recorded through them.
    std::deque<std::string> names;
    std::vector<engine::ScopedConnection> connections;
};

using Log = std::vector<std::string>;

}  // namespace

TEST(ViewManagerTest, LoadsEveryViewByTypeAndInitializesItEventsFirst) {
    // Whether the views start hidden or stay shown, none of them may count as open: being active
    // is separate from holding a group.
    for (bool closeAll : {true, false}) {
        ViewsFixture game;
        game.AddAllGameViews();
        ViewManager& manager = game.Start(closeAll);

        EXPECT_EQ(ViewManager::Instance(), &manager);
        for (size_t i = 0; i < kViewTypeNames.size(); ++i) {
            const auto type = static_cast<ViewType>(i);
            ASSERT_NE(manager.GetView(type), nullptr) << NameOf(type);
            EXPECT_EQ(manager.GetView(type)->Type(), type);
            EXPECT_EQ(manager.GetView(type)->Object().ActiveSelf(), !closeAll) << NameOf(type);
        }
        EXPECT_EQ(manager.OpenView(ViewGroup::Focused), nullptr);
        EXPECT_EQ(manager.OpenView(ViewGroup::Passive), nullptr);
    }

    // The game's views do not log their hooks, so a recording view shows the order. The exact
    // match also proves that hiding the view at the start runs neither OnBeingClosed nor
    // UnregisterEvents.
    ViewsFixture game;
    game.AddRecordingView(ViewType::Settings, ViewGroup::Focused, true);
    game.Start();
    EXPECT_EQ(game.log, (Log{"RegisterEvents", "LoadView"}));
}

TEST(ViewManagerTest, ASecondViewOfATypeIsReportedAndLeftAlone) {
    ViewsFixture game;
    ViewScript& first = game.AddGameView(ViewType::Settings);
    // Added after the game's settings view and with the same type, so the earlier child keeps the
    // place. Being a recording view, it would betray any initialization through the log.
    RecordingView& second = game.AddRecordingView(ViewType::Settings, ViewGroup::Focused, true);
    ViewManager& manager = game.Start();

    EXPECT_TRUE(game.runtime.GetLog().Contains("Multiple views of the same type found!"));
    EXPECT_EQ(manager.GetView(ViewType::Settings), &first);
    // Neither initialized nor deactivated, and never opened.
    EXPECT_TRUE(game.log.empty());
    EXPECT_TRUE(second.Object().ActiveSelf());
    // Opening it directly, past the manager, must fail as well and must not occupy the Focused
    // group.
    second.Open();
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(manager.OpenView(ViewGroup::Focused), nullptr);
}

TEST(ViewManagerTest, AMissingViewIsReportedAndOpensNothing) {
    ViewsFixture game;
    game.AddGameView(ViewType::Settings);
    ViewManager& manager = game.Start();

    EXPECT_EQ(manager.GetView(ViewType::Tutorial), nullptr);
    EXPECT_TRUE(game.runtime.GetLog().Contains("No view of type Tutorial found!"));
    // Opening a missing type must leave no trace: no view in the group and no holder of the pause,
    // which nothing could ever release.
    manager.Open(ViewType::Tutorial);
    EXPECT_EQ(manager.OpenView(ViewGroup::Focused), nullptr);
    EXPECT_EQ(TimeManager::HolderCount(), 0u);
}

TEST(ViewScriptTest, OpenRegistersRaisesRefreshesShowsPlaysAndPausesInThatOrder) {
    ViewsFixture game;
    RecordingView& view = game.AddRecordingView(ViewType::Settings, ViewGroup::Focused, true);
    ViewManager& manager = game.Start();
    // Drops the RegisterEvents and LoadView entries written by Start, so that the log holds only
    // what opening adds.
    game.log.clear();
    // Asks the manager from inside the event, because listeners may rely on the group being taken
    // by then. After the call returns, the order could no longer be told.
    game.connections.emplace_back(view.OnViewOpened.Subscribe([&] {
        game.log.push_back(manager.OpenView(ViewGroup::Focused) == &view
                               ? "OnViewOpened group held"
                               : "OnViewOpened group free");
    }));

    manager.Open(ViewType::Settings);

    // UpdateData still sees the object hidden, so the view is filled with current data before its
    // first visible frame. OnBeingOpen comes last, with the view shown and the pause held.
    EXPECT_EQ(game.log,
              (Log{"OnViewOpened group held", "UpdateData hidden", "OnBeingOpen shown paused"}));
    EXPECT_TRUE(view.IsOpen());
    EXPECT_TRUE(
        view.Object().GetComponent<engine::Animator>()->IsInState(ViewScript::OpenAnimation));
    EXPECT_EQ(game.runtime.GetTime().TimeScale(), 0.0f);

    // The hook at the end of the "Open" clip comes once the clip has played, on unscaled time.
    game.Run(0.25f);
    // The log still has its three entries after 0.25 seconds and gains the fourth by 0.35, so the
    // clip ends between the two. The time scale is 0 throughout; a clip on scaled time would never
    // get there.
    EXPECT_EQ(game.log.size(), 3u);
    game.Run(0.1f);
    EXPECT_EQ(game.log.back(), "OnOpenAnimationEnded");
}

TEST(ViewScriptTest, CloseSubmitsFreesTheGroupResumesAndHidesAfterItsClip) {
    ViewsFixture game;
    RecordingView& view = game.AddRecordingView(ViewType::Settings, ViewGroup::Focused, true);
    ViewManager& manager = game.Start();
    game.RecordEvents(view, "view");
    manager.Open(ViewType::Settings);
    // Lets the open clip finish, so its end hook is out of the way before the log is cleared.
    game.Run(0.4f);
    game.log.clear();
    // Subscribed after RecordEvents, so its entry follows "view.OnSubmitted" in the log. It shows
    // that the group is still held while OnSubmitted is raised; a listener cannot yet open another
    // view in it by way of Open on the view itself.
    game.connections.emplace_back(view.OnSubmitted.Subscribe([&] {
        game.log.push_back(manager.CanOpen(view) ? "submitted group free" : "submitted group held");
    }));

    view.Close();

    EXPECT_EQ(game.log, (Log{"view.OnSubmitted", "submitted group held",
                             "OnBeingClosed group free running"}));
    EXPECT_FALSE(view.IsOpen());
    EXPECT_EQ(game.runtime.GetTime().TimeScale(), 1.0f);
    // Still shown while the "Close" clip plays; OnViewClosed and hiding come at its end.
    EXPECT_TRUE(view.Object().ActiveSelf());
    // The clip is still playing after 0.1 seconds and over by 0.25, so the two runs bracket its
    // end.
    game.Run(0.1f);
    EXPECT_TRUE(view.Object().ActiveSelf());
    game.Run(0.15f);
    EXPECT_EQ(game.log.back(), "view.OnViewClosed");
    EXPECT_FALSE(view.Object().ActiveSelf());

    // A second close of a closed view does nothing.
    game.log.clear();
    view.Close();
    EXPECT_TRUE(game.log.empty());
}

TEST(ViewManagerTest, OpeningAViewClosesTheOpenViewOfItsGroupOnly) {
    ViewsFixture game;
    game.AddAllGameViews();
    ViewManager& manager = game.Start();
    ViewScript& buyPlot = game.View(ViewType::BuyPlot);
    ViewScript& settings = game.View(ViewType::Settings);
    ViewScript& waveStart = game.View(ViewType::WaveStart);
    game.RecordEvents(buyPlot, "BuyPlot");
    game.RecordEvents(settings, "Settings");
    game.RecordEvents(waveStart, "WaveStart");

    manager.Open(ViewType::BuyPlot);
    game.Run(0.4f);
    manager.Open(ViewType::Settings);
    // The old view submits before the new one announces itself, and BuyPlot.OnViewClosed is absent
    // because its clip has only just begun. For a moment both views are visible, though only one
    // holds the group.
    EXPECT_EQ(game.log,
              (Log{"BuyPlot.OnViewOpened", "BuyPlot.OnSubmitted", "Settings.OnViewOpened"}));
    EXPECT_EQ(manager.OpenView(ViewGroup::Focused), &settings);
    EXPECT_TRUE(
        buyPlot.Object().GetComponent<engine::Animator>()->IsInState(ViewScript::CloseAnimation));

    // Another group: the settings view stays open beside the banner.
    manager.Open(ViewType::WaveStart);
    EXPECT_TRUE(settings.IsOpen());
    EXPECT_TRUE(waveStart.IsOpen());
    EXPECT_EQ(manager.OpenView(ViewGroup::Passive), &waveStart);

    // The settings view holds the pause here, yet the plot view's close clip still runs to its
    // end. OnViewClosed arrives last, after the events of both views opened since.
    game.Run(0.4f);
    EXPECT_EQ(game.log.back(), "BuyPlot.OnViewClosed");
    EXPECT_FALSE(buyPlot.Object().ActiveSelf());

    // The open view is not opened again and raises nothing.
    game.log.clear();
    manager.Open(ViewType::Settings);
    manager.Open(ViewType::WaveStart);
    EXPECT_TRUE(game.log.empty());
    EXPECT_TRUE(settings.IsOpen());
}

TEST(ViewScriptTest, AClosingViewOpenedAgainPlaysOpenInsteadOfEndingItsClose) {
    ViewsFixture game;
    game.AddAllGameViews();
    ViewManager& manager = game.Start();
    ViewScript& buyPlot = game.View(ViewType::BuyPlot);
    game.RecordEvents(buyPlot, "BuyPlot");
    manager.Open(ViewType::BuyPlot);
    game.Run(0.4f);

    buyPlot.Close();
    // Stops partway through the close clip, which needs more than 0.1 seconds. Waiting longer
    // would let the close finish and miss the case under test.
    game.Run(0.1f);
    manager.Open(ViewType::BuyPlot);
    EXPECT_TRUE(
        buyPlot.Object().GetComponent<engine::Animator>()->IsInState(ViewScript::OpenAnimation));
    // Runs well past the length of either clip. If the interrupted close were still pending,
    // OnViewClosed would appear in the log and the open view would be hidden.
    game.Run(0.5f);

    EXPECT_EQ(game.log,
              (Log{"BuyPlot.OnViewOpened", "BuyPlot.OnSubmitted", "BuyPlot.OnViewOpened"}));
    EXPECT_TRUE(buyPlot.IsOpen());
    EXPECT_TRUE(buyPlot.Object().ActiveSelf());
}

TEST(ViewManagerTest, EachViewHasItsGroupAndPause) {
    struct Case {
        ViewType type;
        ViewGroup group;
        bool pause;
    };
    // Holds one row per view type. A view's group decides which other view it replaces, and its
    // pause decides whether the game stands still behind it.
    const Case cases[] = {
        {ViewType::Settings, ViewGroup::Focused, true},
        {ViewType::BuyPlot, ViewGroup::Focused, false},
        {ViewType::WaveStart, ViewGroup::Passive, false},
        {ViewType::WaveCompleted, ViewGroup::Passive, false},
        {ViewType::WaveFailed, ViewGroup::Focused, true},
        {ViewType::Tutorial, ViewGroup::Focused, true},
    };
    ViewsFixture game;
    game.AddAllGameViews();
    ViewManager& manager = game.Start();
    for (const Case& c : cases) {
        ViewScript& view = game.View(c.type);
        manager.Open(c.type);
        EXPECT_EQ(view.Group(), c.group) << NameOf(c.type);
        EXPECT_EQ(manager.OpenView(c.group), &view) << NameOf(c.type);
        EXPECT_EQ(TimeManager::IsHeld(&view), c.pause) << NameOf(c.type);
        EXPECT_EQ(game.runtime.GetTime().TimeScale(), c.pause ? 0.0f : 1.0f) << NameOf(c.type);
        // Empties both groups and releases the pause, so each row starts from time scale 1.
        // Without it, a passive row after a pausing one would still read 0.
        manager.ForceCloseAll();
    }
}

TEST(ViewManagerTest, SwitchingBetweenPausingViewsHandsThePauseOverWithinTheCall) {
    // Two ways to make the same switch: the settings view's own button method and a plain Open on
    // the manager. Both must give the same result, so one loop body checks them, each with a fresh
    // fixture.
    const std::vector<std::pair<const char*, std::function<void(ViewsFixture&)>>> switches = {
        {"SettingsView.OpenTutorial",
         [](ViewsFixture& game) {
             static_cast<SettingsView&>(game.View(ViewType::Settings)).OpenTutorial();
         }},
        {"ViewManager.Open", [](ViewsFixture& game) { game.manager->Open(ViewType::Tutorial); }},
    };
    for (const auto& [name, switchToTutorial] : switches) {
        ViewsFixture game;
        game.AddAllGameViews();
        ViewManager& manager = game.Start();
        ViewScript& settings = game.View(ViewType::Settings);
        ViewScript& tutorial = game.View(ViewType::Tutorial);
        manager.Open(ViewType::Settings);
        game.Run(0.4f);
        // Precondition: the game already stands still, so any later frame with a nonzero delta
        // would be a leak in the handover.
        ASSERT_EQ(game.runtime.GetTime().DeltaTime(), 0.0f) << name;

        // The starting values are the opposite of what is expected, so the test also fails if the
        // event is never raised.
        float scaleWhenTutorialOpened = -1.0f;
        bool settingsHeldThen = true;
        engine::ScopedConnection watch = tutorial.OnViewOpened.Subscribe([&] {
            scaleWhenTutorialOpened = game.runtime.GetTime().TimeScale();
            settingsHeldThen = TimeManager::IsHeld(&settings);
        });
        switchToTutorial(game);

        // The settings view let go before the tutorial took hold, both inside this one call.
        EXPECT_EQ(scaleWhenTutorialOpened, 1.0f) << name;
        EXPECT_FALSE(settingsHeldThen) << name;
        EXPECT_EQ(game.runtime.GetTime().TimeScale(), 0.0f) << name;
        EXPECT_TRUE(TimeManager::IsHeld(&tutorial)) << name;
        EXPECT_EQ(TimeManager::HolderCount(), 1u) << name;
        // The scale was 1 for a moment inside the call. Stepping a frame proves that no game time
        // got through, since the frame sees only the scale left at the end.
        game.runtime.Step(kFrame);
        EXPECT_EQ(game.runtime.GetTime().DeltaTime(), 0.0f) << name;
        EXPECT_EQ(manager.OpenView(ViewGroup::Focused), &tutorial) << name;
    }
}

TEST(ViewManagerTest, TheTutorialCloseButtonReturnsToTheSettingsStillPaused) {
    ViewsFixture game;
    game.AddAllGameViews();
    ViewManager& manager = game.Start();
    // The tutorial is opened directly and not from the settings, so the close button is shown to
    // lead to the settings view wherever the tutorial was opened from.
    manager.Open(ViewType::Tutorial);
    game.Run(0.4f);

    static_cast<TutorialView&>(game.View(ViewType::Tutorial)).OnCloseButtonPressed();

    EXPECT_EQ(manager.OpenView(ViewGroup::Focused), &game.View(ViewType::Settings));
    EXPECT_EQ(game.runtime.GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(TimeManager::IsHeld(&game.View(ViewType::Settings)));
    EXPECT_FALSE(TimeManager::IsHeld(&game.View(ViewType::Tutorial)));
}

TEST(ViewManagerTest, ForceCloseAllHidesAtOnceResumesAndStopsRoutinesWithoutEvents) {
    ViewsFixture game;
    game.AddAllGameViews();
    ViewManager& manager = game.Start();
    ViewScript& waveFailed = game.View(ViewType::WaveFailed);
    ViewScript& waveStart = game.View(ViewType::WaveStart);
    manager.Open(ViewType::WaveFailed);
    manager.Open(ViewType::WaveStart);
    game.Run(0.4f);
    // Recording begins only after both views are open, so the log starts empty and must stay so
    // through the forced close.
    game.RecordEvents(waveFailed, "WaveFailed");
    game.RecordEvents(waveStart, "WaveStart");
    bool waitEnded = false;
    // The flag is passed as a parameter and not captured. The lambda object dies at the end of
    // this statement while the coroutine lives on; captures would die with the lambda, but the
    // reference parameter is kept in the coroutine's own frame.
    waveFailed.StartRoutine([](bool& ended) -> engine::Routine {
        co_await engine::WaitRealtime{0.5f};
        ended = true;
    }(waitEnded));

    manager.ForceCloseAll();

    EXPECT_FALSE(waveFailed.Object().ActiveSelf());
    EXPECT_FALSE(waveStart.Object().ActiveSelf());
    EXPECT_FALSE(waveFailed.IsOpen());
    EXPECT_EQ(manager.OpenView(ViewGroup::Focused), nullptr);
    EXPECT_EQ(manager.OpenView(ViewGroup::Passive), nullptr);
    EXPECT_EQ(game.runtime.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(TimeManager::HolderCount(), 0u);
    // Twice the routine's wait of 0.5 seconds, and longer than the close clip, so a routine that
    // survived or a late OnViewClosed would show up here.
    game.Run(1.0f);
    EXPECT_TRUE(game.log.empty());
    EXPECT_FALSE(waitEnded);

    // Both can be opened again at once.
    manager.Open(ViewType::WaveFailed);
    EXPECT_TRUE(waveFailed.IsOpen());
    EXPECT_EQ(game.log, (Log{"WaveFailed.OnViewOpened"}));
}

TEST(ViewScriptTest, ForceClosingAViewThatIsNotOpenLeavesItsGroupToTheOpenOne) {
    ViewsFixture game;
    game.AddAllGameViews();
    ViewManager& manager = game.Start();
    manager.Open(ViewType::BuyPlot);

    // The settings view shares the Focused group with the open plot view but does not hold it.
    // Releasing the group without checking the holder would leave the plot view open with its
    // group marked free.
    game.View(ViewType::Settings).ForceClose();

    EXPECT_EQ(manager.OpenView(ViewGroup::Focused), &game.View(ViewType::BuyPlot));
    EXPECT_FALSE(manager.CanOpen(game.View(ViewType::Settings)));
    // Open on a view gives way to the group's holder, whereas Open on the manager closes the
    // holder first.
    game.View(ViewType::Settings).Open();
    EXPECT_FALSE(game.View(ViewType::Settings).IsOpen());
}

TEST(ViewManagerTest, TryCloseViewClosesOnlyTheOpenFocusedView) {
    ViewsFixture game;
    game.AddAllGameViews();
    ViewManager& manager = game.Start();
    ViewScript& waveStart = game.View(ViewType::WaveStart);
    ViewScript& buyPlot = game.View(ViewType::BuyPlot);
    game.RecordEvents(buyPlot, "BuyPlot");

    EXPECT_FALSE(manager.TryCloseView());
    manager.Open(ViewType::WaveStart);
    // A passive view is open, but it does not count: the call returns false and leaves it alone.
    EXPECT_FALSE(manager.TryCloseView());
    EXPECT_TRUE(waveStart.IsOpen());

    manager.Open(ViewType::BuyPlot);
    EXPECT_TRUE(manager.TryCloseView());
    EXPECT_EQ(game.log, (Log{"BuyPlot.OnViewOpened", "BuyPlot.OnSubmitted"}));
    EXPECT_FALSE(buyPlot.IsOpen());
    EXPECT_TRUE(waveStart.IsOpen());
    // The group was freed inside the successful call, so a second try finds nothing, even though
    // the plot view's close clip has not played a single frame.
    EXPECT_FALSE(manager.TryCloseView());
}

TEST(ViewScriptTest, AViewWithoutAnimatorOpensAndClosesAtOnce) {
    ViewsFixture game;
    RecordingView& view =
        game.AddRecordingView(ViewType::WaveStart, ViewGroup::Passive, false, false);
    ViewManager& manager = game.Start();
    EXPECT_TRUE(game.runtime.GetLog().Contains("has no animator"));
    game.RecordEvents(view, "view");
    game.log.clear();

    manager.Open(ViewType::WaveStart);
    // With no clip to wait for, the end of the animation is handled on the spot.
    // OnOpenAnimationEnded therefore precedes OnBeingOpen, the reverse of the animated case, so a
    // view must not depend on their order. Closing likewise raises OnViewClosed before
    // OnBeingClosed.
    EXPECT_EQ(game.log, (Log{"view.OnViewOpened", "UpdateData hidden", "OnOpenAnimationEnded",
                             "OnBeingOpen shown running"}));
    game.log.clear();
    view.Close();
    EXPECT_EQ(game.log,
              (Log{"view.OnSubmitted", "view.OnViewClosed", "OnBeingClosed group free running"}));
    EXPECT_FALSE(view.Object().ActiveSelf());
}

TEST(ViewManagerTest, TheInstanceAndTheViewsSubscriptionsEndWithTheScene) {
    std::vector<std::string> log;
    {
        ViewsFixture game;
        game.AddRecordingView(ViewType::Settings, ViewGroup::Focused, true);
        game.Start();
        game.log.clear();
        game.runtime.UnloadScene(0);
        game.runtime.Step(kFrame);
        EXPECT_EQ(ViewManager::Instance(), nullptr);
        // Copied while the fixture is still alive, so the single UnregisterEvents must come from
        // unloading the scene and not from the runtime's destruction.
        log = game.log;
    }
    EXPECT_EQ(log, (Log{"UnregisterEvents"}));
}
