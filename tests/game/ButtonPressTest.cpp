/*
 * Drives a single PressableButton with simulated pointer events and fixed time steps, then reads
 * back the face's position and colour, the body's scale and the number of clicks. The fixture
 * builds a small scene in a runtime and wires the button before any event is sent. Pointer helpers
 * hand an event to the input driver and then step the runtime, because the checks look at state
 * that the frames have advanced. The last test needs no scene: it loads button settings from disk
 * and checks the values and the error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/UI/Buttons/ButtonSettings.h"
#include "game/UI/Buttons/PressableButton.h"
#include "tests/support/TempDir.h"

namespace {

using UI::Buttons::ButtonSettings;
using UI::Buttons::PressableButton;

constexpr float kFrame = 1.0f / 60.0f;
// Centre of the 400 × 200 body. The point below it is 660 units lower, far more than the body's
// height, so it misses the button.
constexpr engine::Vector2 kOnButton{540.0f, 960.0f};
constexpr engine::Vector2 kOffButton{540.0f, 300.0f};
// The resting offset is not zero, so a press that moved the face to the offset itself would be
// told apart from one that adds to the rest position: 10 - 12 = -2, not -12.
constexpr float kStartY = 10.0f;
constexpr engine::Color kFaceColor{1.0f, 0.788f, 0.235f, 1.0f};

// Fixed values keep the timing checks independent of the shipped settings. At 60 frames a second
// the press takes about 3 frames, the pulse 6 and the hold 30, so the pulse ends well inside the
// hold.
ButtonSettings Tuning() {
    ButtonSettings s;
    s.darken = 0.5f;
    s.pressHold = 0.5f;
    s.pressDuration = 0.05f;
    s.pressEasing = engine::Ease::Linear;
    s.scaleCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    s.scaleAmount = 1.2f;
    s.scaleDuration = 0.1f;
    return s;
}

// A button in the middle of a canvas over a 1080 × 1920 screen (one canvas unit per pixel), driven
// through the event system: a face that sinks and darkens over a body that catches the finger.
class ButtonPressTest : public ::testing::Test {
protected:
    ButtonPressTest() {
        camera_.SetPixelSize(1080, 1920);
        engine::Camera::SetMain(&camera_);
        auto& bodyRect = body_.AddComponent<engine::RectTransform>();
        bodyRect.SetSize({400.0f, 200.0f});
        bodyRect.SetAnchoredPosition(kOnButton);
        body_.AddComponent<engine::Image>();
        faceRect_.SetSize({400.0f, 200.0f});
        // Half the body's size plus the resting offset, so y is 110 at rest. FaceY takes the 100
        // off again.
        faceRect_.SetAnchoredPosition({200.0f, 100.0f + kStartY});
        face_.color = kFaceColor;
        button_.moveElements = {&faceRect_};
        button_.darkenElements = {&face_};
        button_.moveOffset = -12.0f;
        // The moved and darkened elements and the offset are set before this call, so
        // initialisation sees the complete setup.
        button_.Initialize();
        clicked_ = button_.OnClick.Subscribe([this] { ++clicks_; });
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime_.Step(kFrame);
        }
    }
    // The division is truncated, so the extra frame makes sure that the whole time has passed:
    // 0.05 s is about 3 frames and runs as 3 or 4. Zero seconds still runs one frame.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame) + 1); }
    void Down(engine::Vector2 at) {
        driver_.PointerDown(at);
        Frames(1);
    }
    // The button decides one frame after the release, once the release's click has arrived.
    void Up(engine::Vector2 at) {
        driver_.PointerUp(at);
        Frames(2);
    }
    void Tap() {
        Down(kOnButton);
        Up(kOnButton);
    }
    float FaceY() const { return faceRect_.AnchoredPosition().y - 100.0f; }
    bool Sunk() const { return std::abs(FaceY() - (kStartY - 12.0f)) < 1e-3f; }
    // The position has a tolerance, but the colour must come back exactly, so a darkening that is
    // undone with rounding errors fails here.
    bool AtRest() const { return std::abs(FaceY() - kStartY) < 1e-3f && face_.color == kFaceColor; }

    // Declaration order matters from here on: the driver, the objects and the components are
    // initialised from the runtime, and the settings must exist before the button receives them.
    // Destruction runs backwards, so the click connection goes before the runtime.
    engine::Runtime runtime_{{.echoLog = false}};
    engine::InputDriver driver_{runtime_.Input()};
    ButtonSettings settings_ = Tuning();
    engine::Camera& camera_ = runtime_.CreateObject("Camera").AddComponent<engine::Camera>();
    engine::SceneObject& canvas_ = runtime_.CreateObject("Canvas");
    engine::Canvas& canvasComponent_ = canvas_.AddComponent<engine::Canvas>();
    engine::SceneObject& body_ = runtime_.CreateObject("Button", &canvas_);
    engine::SceneObject& faceObject_ = runtime_.CreateObject("Face", &body_);
    engine::RectTransform& faceRect_ = faceObject_.AddComponent<engine::RectTransform>();
    engine::Image& face_ = faceObject_.AddComponent<engine::Image>();
    PressableButton& button_ = body_.AddComponent<PressableButton>(settings_);
    engine::ScopedConnection clicked_;
    int clicks_ = 0;
};

// The whole cycle, with the game paused: every part of it runs on real time.
TEST_F(ButtonPressTest, AClickSinksDarkensPulsesRaisesOnceAndComesBackAfterTheHold) {
    runtime_.GetTime().SetTimeScale(0.0f);
    Down(kOnButton);
    Seconds(settings_.pressDuration);
    EXPECT_TRUE(Sunk());
    const engine::HSV pressed = engine::RGBToHSV(face_.color);
    // The face colour has a brightness of 1, its largest channel, so a darken of 0.5 must leave
    // 0.5.
    EXPECT_NEAR(pressed.v, engine::RGBToHSV(kFaceColor).v * 0.5f, 1e-3f);
    EXPECT_EQ(clicks_, 0) << "a press alone is no click";

    Up(kOnButton);
    EXPECT_EQ(clicks_, 1);
    EXPECT_TRUE(button_.IsClicked());
    // About 7 frames pass here, against a hold of 30, so the scale is at its peak while the face
    // is still down.
    Seconds(settings_.scaleDuration);
    EXPECT_NEAR(body_.GetTransform().LocalScale().x, 1.2f, 1e-3f) << "the pulse reaches its scale";
    EXPECT_TRUE(Sunk()) << "held down through the hold time";

    Seconds(settings_.pressHold + settings_.pressDuration);
    EXPECT_FALSE(button_.IsClicked());
    EXPECT_TRUE(AtRest());
    EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonPressTest, ReleasingOutsideSpringsBackWithoutAClick) {
    Down(kOnButton);
    Seconds(settings_.pressDuration);
    ASSERT_TRUE(Sunk());
    // The finger leaves the button before it lifts, with no frame between the two events.
    driver_.PointerMove(kOffButton);
    Up(kOffButton);
    Seconds(settings_.pressDuration + kFrame);
    EXPECT_EQ(clicks_, 0);
    EXPECT_TRUE(AtRest());
    EXPECT_FALSE(button_.IsClicked());
    Tap();
    EXPECT_EQ(clicks_, 1) << "the next tap over it clicks";
}

TEST_F(ButtonPressTest, TapsDuringTheHoldAreIgnoredAndTheNextOneAfterItCounts) {
    Tap();
    ASSERT_EQ(clicks_, 1);
    // Half the hold is about 15 frames, and the second tap with its extra frames adds 5, which
    // stays below the hold's 30.
    Seconds(settings_.pressHold / 2.0f);
    Tap();
    Frames(2);
    EXPECT_EQ(clicks_, 1) << "a second tap within the hold";
    Seconds(settings_.pressHold);
    Tap();
    EXPECT_EQ(clicks_, 2);
}

TEST_F(ButtonPressTest, ANonInteractableButtonIgnoresPressesAndStaysSunkUntilPrepared) {
    button_.SetInteractable(false);
    Tap();
    Seconds(settings_.pressDuration);
    EXPECT_EQ(clicks_, 0);
    EXPECT_TRUE(AtRest()) << "a press on a switched-off button moves nothing";

    // Switched off between press and release: the release is not heard.
    button_.SetInteractable(true);
    Down(kOnButton);
    Seconds(settings_.pressDuration);
    button_.SetInteractable(false);
    Up(kOnButton);
    // Waiting out a full hold shows that time alone does not raise the face after the lost
    // release.
    Seconds(settings_.pressHold);
    EXPECT_EQ(clicks_, 0);
    EXPECT_TRUE(Sunk());

    button_.PrepareButton();
    // No frame runs in between, so the reset has to take effect within the call.
    EXPECT_TRUE(AtRest());
    button_.SetInteractable(true);
    Tap();
    EXPECT_EQ(clicks_, 1);
}

// The pulse takes the button's own scale when it has one.
TEST_F(ButtonPressTest, ACustomClickScaleReplacesTheShared) {
    EXPECT_FLOAT_EQ(button_.GetClickScale(), 1.2f);
    button_.SetClickScale(0.9f);
    EXPECT_FLOAT_EQ(button_.GetClickScale(), 0.9f);
    Tap();
    Seconds(settings_.scaleDuration);
    EXPECT_NEAR(body_.GetTransform().LocalScale().x, 0.9f, 1e-3f);
}

TEST(ButtonSettingsTest, TheDesignersFileLoadsAndABadEaseIsNamed) {
    auto shipped = ButtonSettings::Load(TIERFALL_CONTENT_DIR);
    ASSERT_TRUE(shipped.Ok()) << shipped.Error();
    // These are bounds rather than exact values, so the shipped file can be retuned within them
    // without breaking the test.
    EXPECT_LT(shipped.Value().darken, 1.0f) << "a pressed button reads darker";
    EXPECT_GT(shipped.Value().pressHold, 0.0f);
    EXPECT_FLOAT_EQ(shipped.Value().ClickDelay().seconds, shipped.Value().pressHold);
    EXPECT_EQ(shipped.Value().ClickDelay().stream, engine::TimeStream::Unscaled);

    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "settings");
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before it is loaded.
    std::ofstream(dir.Path() / "settings" / "ButtonSettings.json")
        << R"({"pressHold": 0.2, "pressDuration": 0.1, "pressEasing": "Wobbly",
              "scaleCurve": [{"time": 0, "value": 0}, {"time": 1, "value": 1}], "scaleAmount": 1.1, "scaleDuration": 0.2})";
    auto bad = ButtonSettings::Load(dir.Path());
    ASSERT_FALSE(bad.Ok());
    // The message has to name both the file and the rejected value, so that whoever edits the
    // settings can find the mistake.
    EXPECT_NE(bad.Error().find("ButtonSettings.json"), std::string::npos) << bad.Error();
    EXPECT_NE(bad.Error().find("Wobbly"), std::string::npos) << bad.Error();
}

}  // namespace
