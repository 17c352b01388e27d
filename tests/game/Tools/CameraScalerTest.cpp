/*
 * Checks the camera's half height, first as a plain calculation and then on a live camera: the
 * reference width of 10 units decides it, but it does not go below 8.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/Tools/CameraScaler.h"

TEST(CameraScalerTest, FitsTheReferenceWidthWithAMinimumHalfHeight) {
    struct Case {
        int width, height;
        float expected;
    };
    const CameraScaler::Settings settings{10.0f, 8.0f};
    // At 1080x1920 the width asks for 10 × 1920 / 1080 / 2 = 8.889, above the minimum. At
    // 1080x1440 it asks for 6.667, so 8 applies.
    for (const Case& c :
         {Case{1080, 1920, 10.0f * 1920.0f / 1080.0f * 0.5f}, Case{1080, 1440, 8.0f},
          Case{540, 960, 10.0f * 960.0f / 540.0f * 0.5f}, Case{1920, 1080, 8.0f}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_FLOAT_EQ(CameraScaler::OrthographicSizeFor(settings, c.width, c.height), c.expected);
    }
    EXPECT_NEAR(CameraScaler::OrthographicSizeFor(settings, 1080, 1920), 8.8889f, 1e-4f);
}

TEST(CameraScalerTest, SizesTheCameraOnItsObjectAndFollowsAResize) {
    engine::Runtime runtime({.echoLog = false});
    engine::SceneObject& object = runtime.CreateObject("Main Camera");
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetPixelSize(1080, 1440);
    auto& scaler = object.AddComponent<CameraScaler>(CameraScaler::Settings{10.0f, 8.0f});
    scaler.Apply();
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 8.0f);
    camera.SetPixelSize(540, 960);
    // Apply is not called again after the resize; the frame itself has to update the size.
    runtime.Step(1.0f / 60.0f);
    EXPECT_NEAR(camera.OrthographicSize(), 8.8889f, 1e-4f);
}
