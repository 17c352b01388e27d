#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/Systems/LoadingScreen.h"
#include "game/UI/Settings/LanguageSelector.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A game scene whose load reports the given fractions, one per frame.
class ScriptedLoad : public engine::SceneLoadJob {
public:
    ScriptedLoad(std::vector<float> steps, bool& activated)
        : steps_(std::move(steps)), activated_(activated) {}
    float Step() override { return next_ < steps_.size() ? steps_[next_++] : 1.0f; }
    void Activate() override { activated_ = true; }

private:
    std::vector<float> steps_;
    size_t next_ = 0;
    bool& activated_;
};

struct LoadingFixture {
    engine::Runtime runtime{{.echoLog = false}};
    bool activated = false;
    engine::Image* bar = nullptr;
    engine::CanvasGroup* group = nullptr;
    LoadingScreen* screen = nullptr;

    explicit LoadingFixture(std::vector<float> steps,
                            LoadingScreenSettings settings = {0.5f, 0.25f, 0.5f}) {
        runtime.Scenes().Register(LoadingScreen::GameSceneIndex, [this, steps] {
            return std::make_unique<ScriptedLoad>(steps, activated);
        });
        runtime.SetBuildingScene(LoadingScreen::LoadingSceneIndex);
        engine::SceneObject& root = runtime.CreateObject("Loading");
        group = &root.AddComponent<engine::CanvasGroup>();
        bar = &runtime.CreateObject("Bar", &root).AddComponent<engine::Image>();
        bar->SetFillAmount(0.0f);
        screen = &root.AddComponent<LoadingScreen>(bar, group, settings);
    }
    // Steps frames until the condition holds; false if it never does within the limit.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !condition(); ++i) {
            runtime.Step(kFrame);
        }
        return condition();
    }
};

}  // namespace

TEST(LoadingScreenTest, WaitsFillsTheBarFromProgressThenActivatesFadesAndUnloads) {
    LoadingFixture f({0.25f, 0.5f, 0.75f, 1.0f});
    // The pre-load wait is scaled time: nothing loads while the game is paused.
    f.runtime.GetTime().SetTimeScale(0.0f);
    for (int i = 0; i < 120; ++i) {
        f.runtime.Step(kFrame);
    }
    EXPECT_EQ(f.bar->FillAmount(), 0.0f);
    f.runtime.GetTime().SetTimeScale(1.0f);

    std::vector<float> fills;
    ASSERT_TRUE(f.RunUntil([&] {
        if (fills.empty() || fills.back() != f.bar->FillAmount()) {
            fills.push_back(f.bar->FillAmount());
        }
        return f.bar->FillAmount() == 1.0f;
    }));
    // The background load reports job fraction × 0.9; the bar shows it over 0.9.
    ASSERT_GE(fills.size(), 4u);
    EXPECT_NEAR(fills[1], 0.25f, 1e-5f);
    EXPECT_NEAR(fills[2], 0.5f, 1e-5f);
    EXPECT_NEAR(fills[3], 0.75f, 1e-5f);
    EXPECT_FALSE(f.activated) << "activation is held back until the post-load wait is over";

    ASSERT_TRUE(f.RunUntil([&] { return f.activated; }));
    // The fade starts with the activation and has only just begun.
    EXPECT_GT(f.group->alpha, 0.8f);
    EXPECT_LT(f.group->alpha, 1.0f);
    // A pause from the starting game scene does not hold the fade.
    f.runtime.GetTime().SetTimeScale(0.0f);
    ASSERT_TRUE(f.RunUntil([&] { return f.runtime.FindObject("Loading") == nullptr; }));
    EXPECT_TRUE(f.activated);
}

TEST(LoadingScreenTest, ALoadAtFullProgressOnItsFirstCheckShowsTheFullBarAtOnce) {
    LoadingFixture f({1.0f}, {0.0f, 1.0f, 0.1f});
    // Frame 1: the routine starts and the load begins; frame 2: the first check sees 0.9.
    f.runtime.Step(kFrame);
    f.runtime.Step(kFrame);
    f.runtime.Step(kFrame);
    EXPECT_EQ(f.bar->FillAmount(), 1.0f);
    EXPECT_FALSE(f.activated);
}

TEST(LoadingScreenTest, ChoosesTheSavedLanguageAndFallsBackToTheFirst) {
    struct Case {
        std::optional<int> saved;
        const char* expected;
    };
    for (const Case& c : {Case{std::nullopt, "Spanish"}, Case{2, "German"}, Case{0, "English"},
                          Case{7, "English"}, Case{-1, "English"}}) {
        engine::Runtime runtime({.echoLog = false});
        std::string error;
        ASSERT_TRUE(runtime.Texts().LoadText(
            "Term,English,Spanish,German\nWAVE,Wave,Oleada,Welle\n", "terms.csv", error))
            << error;
        runtime.Texts().SetCurrentLanguage("Spanish");
        if (c.saved) {
            runtime.Prefs().SetInt(UI::Settings::LanguageSelector::LanguageKey, *c.saved);
        }
        LoadingScreen::ChooseLanguage();
        EXPECT_EQ(runtime.Texts().CurrentLanguage(), c.expected)
            << "saved index " << (c.saved ? *c.saved : -99);
    }
}
