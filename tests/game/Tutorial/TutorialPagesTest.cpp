/*
 * Drives the tutorial's page row, dots and arrows in two settings: the whole game scene moved
 * mostly by a simulated finger, and a bare row of five pages moved by direct calls. The runtime is
 * stepped in frames of a sixtieth of a second, and the tests then read the page index, the row's
 * position, the lit dots and the sounds still playing. The view manager, the audio manager and the
 * camera's screen size are reached through static calls, so each test builds its own scene, and a
 * changed screen size has to be put back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/SoundPlayer.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SceneBuilder.h"
#include "game/UI/Buttons/PressableButton.h"
#include "game/UI/Tutorial/ArrowGroup.h"
#include "game/UI/Tutorial/IndicatorGroup.h"
#include "game/UI/Tutorial/PageIndicator.h"
#include "game/UI/Tutorial/PageSwiper.h"
#include "game/UI/Views/TutorialView.h"
#include "game/UI/Views/ViewManager.h"

namespace {

const std::filesystem::path kContent = TIERFALL_CONTENT_DIR;
constexpr float kFrame = 1.0f / 60.0f;

using UI::Tutorial::PageIndicator;
using UI::Tutorial::PageSwiper;

// The real game scene with its views and sounds, the tutorial opened through the view manager
// and its open animation played. A finger drags and taps it through the input driver.
class TutorialScene {
public:
    // The problems here are reported with EXPECT because a gtest ASSERT returns from the function,
    // which a constructor does not allow.
    explicit TutorialScene(bool changeInteractability = false) {
        auto loaded = GameContent::Load(kContent);
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        content = std::move(loaded.Value());
        // Both edits to the content come before BuildGameScene, which reads it. AudioManager has
        // to be in the list because IsSounding asks it for the active sounds.
        content.managerOrder = {"LoadManager", "ViewManager", "AudioManager", "UIManager"};
        content.tutorialView.arrowGroup.changeInteractability = changeInteractability;
        std::string error;
        EXPECT_TRUE(runtime.Texts().Load(kContent / "localization" / "terms.csv", error)) << error;
        EXPECT_TRUE(sprites.LoadFolder((kContent / "sprites").string(), &error)) << error;
        // Clips of a second, so a play is still sounding when the test looks.
        for (const char* clip : {"Swipe", "Bump", "Click"}) {
            // IsSounding finds a play by these clip names, so they must match the names the tests
            // ask for.
            runtime.Audio().Clips().Add(std::make_shared<const engine::AudioClip>(
                clip, std::vector<float>(engine::AudioClip::kSampleRate, 0.1f)));
        }
        SceneBuilder(runtime, content, sprites).BuildGameScene();
        ViewManager::Instance()->Open(ViewType::Tutorial);
        // The cast is unchecked and holds only while the view registered for the Tutorial type is
        // a TutorialView.
        view = static_cast<TutorialView*>(ViewManager::Instance()->GetView(ViewType::Tutorial));
        swiper = view->Swiper();
        Run(0.5f);
    }

    // Steps whole frames until the time is covered, so a part of a frame counts as a full one:
    // Run(kFrame) is exactly one step and Run(0.5f) about thirty.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            runtime.Step(kFrame);
        }
    }

    // Gives screen pixels, so the result depends on the screen size the camera holds at the time
    // of the call. The object must carry a RectTransform.
    engine::Vector2 ScreenCenterOf(const engine::SceneObject& object) const {
        engine::Vector3 world = object.GetComponent<engine::RectTransform>()->WorldCenter();
        return engine::Camera::Main()->WorldToScreenPoint(world).XY();
    }

    // The finger goes down on the page centre, moves `pixels` to the right (negative: left) in
    // steps, and, when `release`, lifts there.
    void Drag(float pixels, bool release = true) {
        // The travel is laid evenly around the centre: with pixels = -200 the finger goes down 100
        // pixels right of it and ends 100 pixels left of it.
        const engine::Vector2 start =
            ScreenCenterOf(swiper->Object()) - engine::Vector2{pixels * 0.5f, 0.0f};
        driver.PointerDown(start);
        // The press gets a frame of its own before the finger moves, so that it is not merged with
        // the first move.
        runtime.Step(kFrame);
        // Six equal moves, one a frame: a drag of 60 pixels passes 10, 20, 30, 40, 50 and 60.
        for (int step = 1; step <= 6; ++step) {
            driver.PointerMove(start + engine::Vector2{pixels * step / 6.0f, 0.0f});
            runtime.Step(kFrame);
        }
        // Without the release the finger stays down, which lets a test read the row in the middle
        // of a drag.
        if (release) {
            driver.PointerUp(start + engine::Vector2{pixels, 0.0f});
            runtime.Step(kFrame);
        }
    }

    // A tap on the element's centre, and the frame in which a pressable button clicks.
    void Tap(UI::Buttons::PressableButton& button) {
        const engine::Vector2 at = ScreenCenterOf(button.Object());
        driver.PointerDown(at);
        runtime.Step(kFrame);
        driver.PointerUp(at);
        runtime.Step(kFrame);
        // The button clicks in the frame after the release, so without this step the caller would
        // look too early.
        runtime.Step(kFrame);
    }

    // Zero with the first page in the frame and one page width further left for each page after
    // it, so page 2 rests at minus two widths.
    float RowX() const { return PagesParent().GetTransform().LocalPosition().x; }
    engine::SceneObject& PagesParent() const { return *view->Object().Find("Pages"); }
    // This is the width of the row's own rectangle, which the tests take as the distance between
    // two pages.
    float PageWidth() const {
        return PagesParent().GetComponent<engine::RectTransform>()->Size().x;
    }
    // Reads each page's own active flag, not whether its parents are active too.
    std::vector<int> ActivePages() const {
        std::vector<int> active;
        for (int i = 0; i < swiper->PageCount(); ++i) {
            if (swiper->Pages()[static_cast<size_t>(i)]->ActiveSelf()) {
                active.push_back(i);
            }
        }
        return active;
    }
    // The lit dots, by their marks' state.
    std::vector<int> LitDots() const {
        // A dot's number is its place in the list of components found below "Indicators", so it
        // matches the page number only while the dots are created in page order.
        std::vector<int> lit;
        engine::SceneObject* dots = view->Object().Find("Indicators");
        std::vector<PageIndicator*> indicators;
        dots->GetComponentsInChildren(indicators, true);
        for (size_t i = 0; i < indicators.size(); ++i) {
            if (indicators[i]->Selected().Object().ActiveSelf()) {
                lit.push_back(static_cast<int>(i));
            }
        }
        return lit;
    }

    // A player counts only if it has a clip, the name matches and the source is still playing; the
    // null check has to come before the name is read.
    static bool IsSounding(std::string_view clip) {
        for (SoundPlayer* player : AudioManager::Instance()->ActiveSounds()) {
            const engine::AudioSource& source = player->Source();
            if (source.Clip() != nullptr && source.Clip()->Name() == clip && source.IsPlaying()) {
                return true;
            }
        }
        return false;
    }

    // Content and sprites are declared before the runtime and so destroyed after it: the scene
    // built from them goes first.
    GameContent content;
    engine::SpriteCatalog sprites;
    engine::Runtime runtime{{.echoLog = false}};
    // Has to stay below the runtime, since members are initialised in declaration order and this
    // one takes the runtime's input.
    engine::InputDriver driver{runtime.Input()};
    TutorialView* view = nullptr;
    PageSwiper* swiper = nullptr;
};

}  // namespace

TEST(TutorialPagesTest, OpensOnTheFirstPageWithItsDotLitAndItsNeighbourReady) {
    TutorialScene game;
    ASSERT_NE(game.swiper, nullptr);
    EXPECT_EQ(game.swiper->PageCount(), 3);
    EXPECT_EQ(game.swiper->Index(), 0);
    // The first page has no left neighbour, so two pages are active here and not three.
    EXPECT_EQ(game.ActivePages(), (std::vector<int>{0, 1}));
    EXPECT_EQ(game.LitDots(), (std::vector<int>{0}));
    // The pages stand one page width apart, the first in the frame.
    EXPECT_FLOAT_EQ(game.swiper->Pages()[2]->GetTransform().LocalPosition().x,
                    2.0f * game.PageWidth());
    EXPECT_FLOAT_EQ(game.RowX(), 0.0f);
    EXPECT_EQ(game.runtime.GetTime().TimeScale(), 0.0f);
}

TEST(TutorialPagesTest, ASwipeTurnsThePageOnlyPastTheThresholdAndNotBeyondTheEnds) {
    // The finger travels in the table are built from this number, and the ASSERT on the content's
    // swipeThreshold stops the test if the two drift apart.
    const float threshold = 0.18f;
    struct Case {
        const char* name;
        int startPage;
        float widths;  // finger travel in page widths; negative moves the finger left
        int expectedPage;
    };
    // With 0.18 the first travel is -0.23 widths and turns the page, the second is -0.13 and does
    // not. The cases at the ends travel 0.28, well past the threshold, and must still stay because
    // there is no page to turn to.
    const Case cases[] = {
        {"left past the threshold", 0, -(threshold + 0.05f), 1},
        {"left short of it", 0, -(threshold - 0.05f), 0},
        {"right past it on the first page", 0, threshold + 0.1f, 0},
        {"right past it", 2, threshold + 0.1f, 1},
        {"left past it on the last page", 2, -(threshold + 0.1f), 2},
    };
    // At the canvas's own pixel size and in a window half as wide, where a screen pixel is two
    // canvas units: the page stays under the finger in both.
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{540, 960}})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(width) + " px wide");
            // The size must be set before the scene is built, because the constructor already lays
            // out and steps the scene.
            engine::Camera::SetScreenSize(width, height);
            TutorialScene game;
            ASSERT_FLOAT_EQ(game.content.tutorialView.pageSwiper.swipeThreshold, threshold);
            // SwipeRight goes to the next page, the same turn a finger makes by moving left. The
            // second of Run that follows lets the snap end, so that rest is a settled position.
            for (int i = 0; i < c.startPage; ++i) {
                game.swiper->SwipeRight();
            }
            game.Run(1.0f);
            const float rest = game.RowX();
            // One at 1080 pixels and a half at 540. A travel of 280 canvas units is then 280 or
            // 140 pixels, and dividing by this factor gives 280 units again.
            const float pixelsPerUnit = static_cast<float>(width) / 1080.0f;
            const float pixels = c.widths * game.PageWidth() * pixelsPerUnit;

            game.Drag(pixels, false);
            // The row follows the finger: its pixels in canvas units.
            EXPECT_NEAR(game.RowX(), rest + pixels / pixelsPerUnit, 1.0f) << c.name;
            // The same point as the last move, the centre plus half the travel, so lifting the
            // finger adds no distance.
            game.driver.PointerUp(game.ScreenCenterOf(game.swiper->Object()) +
                                  engine::Vector2{pixels * 0.5f, 0.0f});
            game.runtime.Step(kFrame);

            EXPECT_EQ(game.swiper->Index(), c.expectedPage) << c.name;
            EXPECT_EQ(TutorialScene::IsSounding("Swipe"), c.expectedPage != c.startPage) << c.name;
            // The snap plays on unscaled time while the game stays paused.
            game.Run(0.6f);
            EXPECT_EQ(game.runtime.GetTime().TimeScale(), 0.0f) << c.name;
            // A turned page and a refused one both end on a whole page: the refused drag has to
            // slide back to where it began.
            EXPECT_NEAR(game.RowX(), -game.PageWidth() * c.expectedPage, 0.01f) << c.name;
            EXPECT_EQ(game.LitDots(), (std::vector<int>{c.expectedPage})) << c.name;
            EXPECT_LE(game.ActivePages().size(), 3u) << c.name;
            // The size outlives the scene, so it is put back for whatever is built next.
            engine::Camera::SetScreenSize(1080, 1920);
        }
}

TEST(TutorialPagesTest, ArrowsStepThePagesAndFeelBlockedAtTheEnds) {
    TutorialScene game;
    UI::Tutorial::ArrowGroup& arrows = *game.view->Arrows();
    UI::Buttons::PressableButton& left = arrows.LeftArrow();
    UI::Buttons::PressableButton& right = arrows.RightArrow();
    // Taken from the right arrow because that one is free on the first page; a blocked arrow has
    // its scale set to 1.
    const float punch = right.GetClickScale();
    // If the punch were 1, the checks below could not tell a free arrow from a blocked one.
    ASSERT_GT(punch, 1.0f);
    // The first page: the left arrow is blocked, the right one is not.
    EXPECT_EQ(left.GetClickScale(), 1.0f);
    EXPECT_EQ(left.clickSound, game.content.tutorialView.arrowGroup.blockSound);

    game.Tap(left);
    EXPECT_EQ(game.swiper->Index(), 0);
    EXPECT_TRUE(TutorialScene::IsSounding("Bump"));
    game.Run(0.5f);

    // Two taps reach the last of the three pages. After each the left arrow must have its punch
    // and its click sound back, since there is now a page before the current one.
    for (int page = 1; page <= 2; ++page) {
        game.Tap(right);
        game.Run(0.5f);
        EXPECT_EQ(game.swiper->Index(), page);
        EXPECT_EQ(game.LitDots(), (std::vector<int>{page}));
        EXPECT_EQ(left.GetClickScale(), punch);
        EXPECT_EQ(left.clickSound, game.content.tutorialView.arrowGroup.clickSound);
    }
    // The last page: the right arrow answers with the block sound and no punch, and stays.
    EXPECT_EQ(right.GetClickScale(), 1.0f);
    EXPECT_EQ(right.clickSound, game.content.tutorialView.arrowGroup.blockSound);
    game.Tap(right);
    EXPECT_EQ(game.swiper->Index(), 2);
    EXPECT_TRUE(TutorialScene::IsSounding("Bump"));
    // The last page turn was little more than half a second ago and the clips last a second, so
    // this also shows that a turn by arrow does not play the swipe sound.
    EXPECT_FALSE(TutorialScene::IsSounding("Swipe"));
    EXPECT_EQ(right.GetTransform().LocalScale().x, 1.0f);

    // Leaving the last page frees the right arrow again.
    game.Tap(left);
    EXPECT_EQ(game.swiper->Index(), 1);
    EXPECT_EQ(right.GetClickScale(), punch);
}

// By default a blocked arrow still takes the tap and answers with the block sound. With the flag
// set it is not interactable at all and stays silent.
TEST(TutorialPagesTest, WithChangeInteractabilityBlockedArrowsTakeNoPress) {
    TutorialScene game(true);
    UI::Tutorial::ArrowGroup& arrows = *game.view->Arrows();
    EXPECT_FALSE(arrows.LeftArrow().IsInteractable());
    EXPECT_TRUE(arrows.RightArrow().IsInteractable());
    // No frame runs between these calls and the checks, so the arrows must follow the index at
    // once.
    game.swiper->SwipeRight();
    game.swiper->SwipeRight();
    EXPECT_TRUE(arrows.LeftArrow().IsInteractable());
    EXPECT_FALSE(arrows.RightArrow().IsInteractable());
    game.Tap(arrows.RightArrow());
    EXPECT_EQ(game.swiper->Index(), 2);
    // The index would stay at 2 for a blocked arrow in either mode; the silence is what tells the
    // two apart.
    EXPECT_FALSE(TutorialScene::IsSounding("Bump"));
}

TEST(TutorialPagesTest, ReopeningStartsAgainOnTheFirstPage) {
    TutorialScene game;
    game.swiper->SwipeRight();
    game.swiper->SwipeRight();
    game.Run(0.5f);
    game.view->Close();
    game.Run(0.5f);
    // Nothing is stepped after this call, so index, row, dots and arrows must be reset by the
    // opening itself and not slide back from page 2.
    ViewManager::Instance()->Open(ViewType::Tutorial);
    EXPECT_EQ(game.swiper->Index(), 0);
    EXPECT_FLOAT_EQ(game.RowX(), 0.0f);
    EXPECT_EQ(game.LitDots(), (std::vector<int>{0}));
    EXPECT_EQ(game.view->Arrows()->LeftArrow().GetClickScale(), 1.0f);
}

TEST(TutorialPagesTest, EveryPageTextIsWrittenInEveryLanguage) {
    TutorialScene game;
    engine::Localization& localization = game.runtime.Texts();
    ASSERT_GE(localization.Languages().size(), 2u);
    std::vector<engine::Text*> captions;
    game.swiper->Object().GetComponentsInChildren(captions, true);
    ASSERT_EQ(captions.size(), 3u);
    for (const std::string& language : localization.Languages()) {
        localization.SetCurrentLanguage(language);
        std::vector<std::string> texts;
        for (engine::Text* caption : captions) {
            // A caption needs at least one space, so a single bare word fails, and it may not
            // contain "TUTORIAL" in capitals.
            EXPECT_NE(caption->text.find(' '), std::string::npos) << language;
            EXPECT_EQ(caption->text.find("TUTORIAL"), std::string::npos) << language;
            // A copy is needed because changing the language below rewrites the captions in place.
            texts.push_back(caption->text);
        }
        // The first language is the reference for the others; compared with itself, every caption
        // would count as untranslated.
        if (language != localization.Languages().front()) {
            localization.SetCurrentLanguage(localization.Languages().front());
            for (size_t i = 0; i < captions.size(); ++i) {
                EXPECT_NE(captions[i]->text, texts[i]) << language << " is not translated";
            }
        }
    }
}

// A bare row of five pages and five dots, without the game around it.
class FivePages : public ::testing::Test {
protected:
    FivePages() {
        engine::SceneObject& area = runtime_.CreateObject("Area");
        area.AddComponent<engine::RectTransform>().SetSizeDelta({500.0f, 400.0f});
        engine::SceneObject& row = runtime_.CreateObject("Pages", &area);
        auto& rowRect = row.AddComponent<engine::RectTransform>();
        // Anchors in opposite corners and no size of its own make the row fill the area, so a page
        // is 500 wide.
        rowRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rowRect.SetSizeDelta({0.0f, 0.0f});
        for (int i = 0; i < 5; ++i) {
            runtime_.CreateObject("Page " + std::to_string(i), &row)
                .AddComponent<engine::RectTransform>();
        }
        engine::SceneObject& dots = runtime_.CreateObject("Dots", &area);
        dots.AddComponent<engine::RectTransform>();
        // The factory below captures a copy of this pointer, which stays valid as long as the
        // fixture, and not a reference to a local of the constructor.
        engine::Runtime* runtime = &runtime_;
        auto& group = dots.AddComponent<UI::Tutorial::IndicatorGroup>(
            [runtime](engine::SceneObject& parent) -> PageIndicator& {
                engine::SceneObject& dot = runtime->CreateObject("Dot", &parent);
                dot.AddComponent<engine::RectTransform>();
                engine::SceneObject& mark = runtime->CreateObject("Selected", &dot);
                mark.AddComponent<engine::RectTransform>();
                return dot.AddComponent<PageIndicator>(mark.AddComponent<engine::Image>(), 0.2f);
            },
            60.0f);
        swiper_ = &area.AddComponent<PageSwiper>(rowRect, group, PageSwiper::Settings{});
        group_ = &group;
        // The pages and the dot group have to exist by now, so this call comes last.
        swiper_->Initialize();
    }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            runtime_.Step(kFrame);
        }
    }

    engine::Runtime runtime_{{.echoLog = false}};
    PageSwiper* swiper_ = nullptr;
    UI::Tutorial::IndicatorGroup* group_ = nullptr;
};

TEST_F(FivePages, AtMostThreePagesAreActiveAndNeverBothEnds) {
    std::vector<int> indices;
    // Subscribed after Initialize, so the starting index 0 is not recorded. Being declared after
    // the vector, the connection is also destroyed before it.
    engine::ScopedConnection watch =
        swiper_->OnIndexChanged.Subscribe([&](int index) { indices.push_back(index); });
    // Run straight after each step and again after the snap, so the limits hold during the slide
    // as well as at rest.
    auto check = [&](const char* when) {
        int active = 0;
        for (engine::SceneObject* page : swiper_->Pages()) {
            active += page->ActiveSelf() ? 1 : 0;
        }
        EXPECT_LE(active, 3) << when;
        EXPECT_FALSE(swiper_->Pages()[0]->ActiveSelf() && swiper_->Pages()[4]->ActiveSelf())
            << when;
        EXPECT_TRUE(swiper_->Pages()[static_cast<size_t>(swiper_->Index())]->ActiveSelf()) << when;
    };
    // Starting from page 0, the fourth step reaches page 4. The later steps ask for a page that
    // does not exist and must leave the index alone.
    for (int i = 0; i < 6; ++i) {
        swiper_->SwipeRight();
        check("stepping on");
        Run(0.4f);
        check("after the snap");
    }
    EXPECT_EQ(swiper_->Index(), 4);
    // The sixth step was past the end: no index was set for it.
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 3, 4}));
    // A drag shows the neighbours of the page it starts from.
    swiper_->OnBeginDrag({});
    check("dragging");
    EXPECT_EQ(group_->Indicators().size(), 5u);
    EXPECT_EQ(group_->Index(), 4);
}

TEST_F(FivePages, DotsFadeOnUnscaledTimeAndIgnoreRepeatedShowsAndHides) {
    runtime_.GetTime().SetTimeScale(0.0f);
    const std::vector<PageIndicator*>& dots = group_->Indicators();
    // Laid out centred, one spacing apart.
    EXPECT_FLOAT_EQ(dots[0]->Object().GetComponent<engine::RectTransform>()->AnchoredPosition().x,
                    -120.0f);
    EXPECT_EQ(dots[3]->Object().Name(), "Indicator (3)");
    Run(kFrame);
    // The first dot is fully lit after a single frame, so the starting dot does not fade in.
    EXPECT_EQ(dots[0]->Selected().color.a, 1.0f);

    group_->ShowIndicator(2);
    Run(0.1f);
    const float halfway = dots[2]->Selected().color.a;
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 1.0f);
    // Showing a shown dot does not restart its fade; hiding a dark dot does nothing.
    dots[2]->Show();
    dots[4]->Hide();
    Run(kFrame);
    // A restarted fade would begin from dark again and fall below the value just read.
    EXPECT_GE(dots[2]->Selected().color.a, halfway);
    EXPECT_FALSE(dots[4]->Selected().Object().ActiveSelf());
    Run(0.2f);
    EXPECT_EQ(dots[2]->Selected().color.a, 1.0f);
    // Showing dot 2 also hid dot 0, and once its fade is over the mark is inactive and not merely
    // transparent.
    EXPECT_FALSE(dots[0]->Selected().Object().ActiveSelf());
    EXPECT_FALSE(dots[0]->IsVisible());
    EXPECT_TRUE(dots[2]->IsVisible());
}
