/*
 * Checks an orthographic camera's conversions between world, viewport and screen, and the state
 * that cameras share. The fixture puts one camera at z = -10 with a 1080 by 1920 view and a
 * half-height of 8, and the tests compare against hand-computed points. The main camera and the
 * screen size are static, so they reach beyond a single object and the screen size is restored
 * after each test.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace {

using engine::Camera;
using engine::Vector3;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObjectAt({0.0f, 0.0f, -10.0f});
        camera_ = &object_->AddComponent<Camera>();
        camera_->SetPixelSize(1080, 1920);
        camera_->SetOrthographicSize(8.0f);
    }
    // The screen size outlives the runtime and is given to new cameras, so a changed value would
    // leak into the next test.
    void TearDown() override { Camera::SetScreenSize(1080, 1920); }

    void SceneObjectAt(Vector3 position) {
        object_ = &runtime_.CreateObject("camera");
        object_->GetTransform().SetLocalPosition(position);
    }

    engine::Runtime runtime_{{.echoLog = false}};
    engine::SceneObject* object_ = nullptr;
    Camera* camera_ = nullptr;
};

void ExpectNear(Vector3 actual, Vector3 expected) {
    // Floats near 1920 are about 0.0001 apart, so this tolerance leaves room for rounding in pixel
    // values.
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(CameraTest, ConvertsBetweenWorldViewportAndScreen) {
    // Half-height 8 on a 9:16 screen shows 9 units across: x from -4.5 to 4.5, y from -8 to 8.
    struct Case {
        Vector3 world;
        Vector3 viewport;
        Vector3 screen;
    };
    // The z of viewport and screen points is the distance in front of the camera, so world z = 0
    // gives 10. In the last row x is (2.25 + 4.5) / 9 = 0.75 of the width, or 810 pixels, at
    // distance 0.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 10.0f}, {540.0f, 960.0f, 10.0f}},
        {{-4.5f, -8.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 10.0f}},
        {{4.5f, 8.0f, 0.0f}, {1.0f, 1.0f, 10.0f}, {1080.0f, 1920.0f, 10.0f}},
        {{2.25f, 4.0f, -10.0f}, {0.75f, 0.75f, 0.0f}, {810.0f, 1440.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        ExpectNear(camera_->WorldToViewportPoint(c.world), c.viewport);
        ExpectNear(camera_->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(camera_->ViewportToWorldPoint(c.viewport), c.world);
        ExpectNear(camera_->ScreenToWorldPoint(c.screen), c.world);
    }
}

TEST_F(CameraTest, FollowsItsObject) {
    object_->GetTransform().SetLocalPosition({3.0f, -2.0f, -10.0f});
    ExpectNear(camera_->WorldToScreenPoint({3.0f, -2.0f, 0.0f}), {540.0f, 960.0f, 10.0f});
    // Screen y grows upwards: (0, 1920) is the top left corner, at 3 - 4.5 and -2 + 8.
    ExpectNear(camera_->ScreenToWorldPoint({0.0f, 1920.0f, 10.0f}), {-1.5f, 6.0f, 0.0f});
}

TEST_F(CameraTest, MainIsTheSetOneElseTheLatestActive) {
    EXPECT_EQ(Camera::Main(), camera_);
    auto& second = runtime_.CreateObject("second").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &second);

    Camera::SetMain(camera_);
    EXPECT_EQ(Camera::Main(), camera_);
    // An inactive main camera gives way to the latest active one.
    object_->SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);
    second.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);

    // The first camera is made active again so that it is the only candidate when it is destroyed;
    // the second stays inactive.
    object_->SetActive(true);
    object_->Destroy();
    runtime_.Step(1.0f / 60.0f);
    EXPECT_EQ(Camera::Main(), nullptr) << "a destroyed camera must not stay main";
}

TEST_F(CameraTest, ScreenSizeReachesLiveAndNewCamerasAndNeverZero) {
    Camera::SetScreenSize(540, 960);
    EXPECT_EQ(camera_->PixelWidth(), 540);
    EXPECT_EQ(camera_->PixelHeight(), 960);
    auto& later = runtime_.CreateObject("later").AddComponent<Camera>();
    EXPECT_EQ(later.PixelWidth(), 540);

    // A minimised window reports 0 × 0; conversions must stay finite.
    Camera::SetScreenSize(0, 0);
    // The width is raised to 1 pixel, which keeps it usable as a divisor.
    EXPECT_EQ(camera_->PixelWidth(), 1);
    Vector3 world = camera_->ScreenToWorldPoint({1.0f, 1.0f, 0.0f});
    EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y));
}

}  // namespace
