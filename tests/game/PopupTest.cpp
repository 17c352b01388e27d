/*
 * Drives a popup through its life: Show() writes the localized message, activates the object,
 * plays the show clip and starts a countdown; when that runs out the hide clip plays, and its end
 * deactivates the object. The fixture builds the popup with real animation clips and a small term
 * table, and the tests advance it by stepping the runtime in fixed frames. The last test covers
 * the two-label text on its own, without a popup or any stepping.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/TimeManager.h"
#include "game/UI/Popup.h"
#include "game/UI/ShadowText.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The first column is the key a message is looked up by, and the header names the languages that
// SetCurrentLanguage() takes.
constexpr const char* kTerms =
    "Term,English,Spanish\n"
    "BOARD IS FULL,BOARD IS FULL,TABLERO LLENO\n"
    "NOT ENOUGH COINS,NOT ENOUGH COINS,MONEDAS INSUFICIENTES\n";

// A popup as the game builds it: its own object with the game's "Show"/"Hide" clips and a
// shadow text of two labels.
class PopupFixture {
public:
    // The members are initialized in the order they are declared, and later ones use earlier ones:
    // the labels need the object, the shadow text needs both labels. Keep the runtime first and
    // the rest in this order.
    engine::Runtime runtime{{.echoLog = false}};
    GameSession& session = runtime.CreateObject("Game Session").AddComponent<GameSession>();
    engine::SceneObject& object = runtime.CreateObject("Popup");
    engine::Text& shadow = runtime.CreateObject("Shadow", &object).AddComponent<engine::Text>();
    engine::Text& face = runtime.CreateObject("Face", &object).AddComponent<engine::Text>();
    ShadowText& text = object.AddComponent<ShadowText>(shadow, face);
    engine::Animator& animator = object.AddComponent<engine::Animator>(Clips());
    Popup* popup = nullptr;

    explicit PopupFixture(float duration) {
        std::string error;
        EXPECT_TRUE(runtime.Texts().LoadText(kTerms, "terms", error)) << error;
        // The popup comes last because it takes the animator and the text by then built. After
        // Initialize() the object is inactive until the first Show().
        popup = &object.AddComponent<Popup>(duration, animator, text);
        popup->Initialize();
    }

    static std::shared_ptr<const engine::AnimatorController> Clips() {
        auto loaded = engine::AnimatorController::Load(std::filesystem::path(TIERFALL_CONTENT_DIR) /
                                                       "animations" / "Popup.json");
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        return std::make_shared<const engine::AnimatorController>(std::move(loaded.Value()));
    }
    // Steps whole frames until the given time is reached, so Run(kFrame) is exactly one step and
    // Run(0.9f) about 54. Float rounding can add a frame, which is why the tests stay well clear
    // of the exact moment a countdown ends.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            runtime.Step(kFrame);
        }
    }
    bool Showing() const { return animator.IsInState(Popup::ShowAnimation); }
    bool Hiding() const { return animator.IsInState(Popup::HideAnimation); }
};

}  // namespace

TEST(PopupTest, ShowsTheMessageOfItsTypeInTheCurrentLanguage) {
    struct Case {
        const char* language;
        Popup::Type type;
        const char* message;
    };
    const Case cases[] = {
        {"English", Popup::Type::BoardIsFull, "BOARD IS FULL"},
        {"English", Popup::Type::NotEnoughCoins, "NOT ENOUGH COINS"},
        {"Spanish", Popup::Type::BoardIsFull, "TABLERO LLENO"},
        {"Spanish", Popup::Type::NotEnoughCoins, "MONEDAS INSUFICIENTES"},
    };
    for (const Case& c : cases) {
        PopupFixture game(1.0f);
        game.runtime.Texts().SetCurrentLanguage(c.language);
        EXPECT_FALSE(game.object.ActiveSelf());

        // The checks below follow without a step: text, activation and animation state all change
        // inside Show() itself.
        game.popup->Show(c.type);

        EXPECT_EQ(game.face.text, c.message) << c.language;
        EXPECT_EQ(game.shadow.text, c.message) << c.language;
        EXPECT_TRUE(game.object.ActiveSelf());
        EXPECT_TRUE(game.Showing());
        EXPECT_TRUE(game.popup->IsWaiting());
    }

    // A value that names no message leaves the text as it was.
    PopupFixture game(1.0f);
    game.popup->Show(Popup::Type::BoardIsFull);
    game.popup->Show(static_cast<Popup::Type>(7));
    EXPECT_EQ(game.face.text, "BOARD IS FULL");
}

TEST(PopupTest, HidesAfterItsDurationOfUnscaledTimeAlsoWhileThePauseHolds) {
    PopupFixture game(1.0f);
    TimeManager::Pause(&game);
    // One step is needed for the pause to show in the frame's delta time, which the next line
    // requires to be zero.
    game.Run(kFrame);
    ASSERT_EQ(game.runtime.GetTime().DeltaTime(), 0.0f);

    game.popup->Show(Popup::Type::NotEnoughCoins);
    game.Run(0.9f);
    EXPECT_TRUE(game.Showing());
    EXPECT_TRUE(game.popup->IsWaiting());
    // About 1.05 seconds in total, just past the duration of 1. The countdown is over, but the
    // object stays active because the hide clip is still playing.
    game.Run(0.15f);
    EXPECT_TRUE(game.Hiding());
    EXPECT_FALSE(game.popup->IsWaiting());
    EXPECT_TRUE(game.object.ActiveSelf());

    // The end of the "Hide" clip takes it away.
    game.Run(0.3f);
    EXPECT_FALSE(game.object.ActiveSelf());
}

TEST(PopupTest, ShownAgainItRestartsShowAndItsFullDuration) {
    PopupFixture game(1.0f);
    game.popup->Show(Popup::Type::BoardIsFull);
    game.Run(0.7f);

    game.popup->Show(Popup::Type::NotEnoughCoins);
    EXPECT_TRUE(game.Showing());
    EXPECT_EQ(game.animator.StateTime(), 0.0f);
    EXPECT_EQ(game.face.text, "NOT ENOUGH COINS");
    // With the 0.7 seconds before the second Show() this makes 1.6, so a countdown that had not
    // restarted would have ended by now.
    game.Run(0.9f);
    EXPECT_TRUE(game.popup->IsWaiting());
    game.Run(0.15f);
    EXPECT_TRUE(game.Hiding());

    // Shown while hiding, it comes back and stays.
    game.Run(0.1f);
    game.popup->Show(Popup::Type::BoardIsFull);
    EXPECT_TRUE(game.Showing());
    // Longer than the rest of the interrupted hide clip, so an end of that clip still pending
    // would have deactivated the object by now.
    game.Run(0.5f);
    EXPECT_TRUE(game.object.ActiveSelf());
    EXPECT_TRUE(game.popup->IsWaiting());
}

// Even with nothing to wait for, Show() does not hide by itself: the popup is waiting and showing
// until one step has run.
TEST(PopupTest, AZeroDurationStartsHidingAtTheNextTick) {
    PopupFixture game(0.0f);
    game.popup->Show(Popup::Type::BoardIsFull);
    EXPECT_TRUE(game.popup->IsWaiting());
    EXPECT_TRUE(game.Showing());

    game.runtime.Step(kFrame);

    EXPECT_FALSE(game.popup->IsWaiting());
    EXPECT_TRUE(game.Hiding());
}

TEST(PopupTest, ResetForViewHidesAtOnceAndStopsTheCountdown) {
    PopupFixture game(1.0f);
    game.popup->Show(Popup::Type::NotEnoughCoins);
    game.Run(0.5f);

    // Takes effect without a step and without waiting for a hide clip, unlike the end of the
    // countdown.
    game.popup->ResetForView();

    EXPECT_FALSE(game.object.ActiveSelf());
    EXPECT_FALSE(game.popup->IsWaiting());
    // A later show counts its whole duration again.
    game.popup->Show(Popup::Type::NotEnoughCoins);
    // Had the 0.5 seconds from before the reset still counted, the total would be 1.4 and the
    // popup would be hiding.
    game.Run(0.9f);
    EXPECT_TRUE(game.Showing());
}

TEST(ShadowTextTest, SetWritesTheFaceAndTheShadowTogether) {
    engine::Runtime runtime({.echoLog = false});
    engine::SceneObject& object = runtime.CreateObject("Label");
    auto& shadow = runtime.CreateObject("Shadow", &object).AddComponent<engine::Text>();
    auto& face = runtime.CreateObject("Face", &object).AddComponent<engine::Text>();
    auto& text = object.AddComponent<ShadowText>(shadow, face);
    EXPECT_EQ(&text.TextShadow(), &shadow);
    EXPECT_EQ(&text.TextFace(), &face);

    text.Set("WAVE 12");
    EXPECT_EQ(face.text, "WAVE 12");
    EXPECT_EQ(shadow.text, "WAVE 12");
    // The first pair fixes the element type for the braced ones after it. Numbers are written as
    // plain decimal digits, without grouping: 1234567 stays "1234567", and a negative value keeps
    // its sign.
    for (auto [value, written] : {std::pair{1234567, "1234567"}, {-40, "-40"}, {0, "0"}}) {
        text.Set(value);
        EXPECT_EQ(face.text, written);
        EXPECT_EQ(shadow.text, written);
    }
}
