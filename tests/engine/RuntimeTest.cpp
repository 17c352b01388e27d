#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"

TEST(RuntimeTest, Builds) {
    engine::Runtime runtime;
    runtime.CreateObject("a");
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(runtime.GetTime().FrameCount(), 1);
}
