/*
 * Checks how the input manager turns the pointer into a world position, picks an object under it
 * and maps world points onto a canvas. The fixture puts a camera off the origin, at (1, 2), so
 * that a result which ignores the camera comes out wrong. Pointer moves go through an input driver
 * and are followed by a frame step before anything is read. The manager is reached through static
 * functions as well, so its teardown is tested too.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/Systems/InputManager.h"

namespace {

using engine::SceneObject;
using engine::Vector2;

// A layer index, not a mask: the filters below shift 1 by it, which gives 16.
constexpr int kDropLayer = 4;

// A camera that looks at (1, 2): the pointer's world position has to go through it.
class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& eye = runtime_.CreateObject("Main Camera");
        eye.GetTransform().SetLocalPosition({1.0f, 2.0f, -10.0f});
        camera_ = &eye.AddComponent<engine::Camera>();
        camera_->SetPixelSize(1080, 1920);
        engine::Camera::SetMain(camera_);
        manager_ =
            &runtime_.CreateObject("InputManager").AddComponent<InputManager>(camera_, settings_);
    }

    // A box whose tap area (a child collider on the drop layer) reaches over the point (1, 2).
    SceneObject& Box(const std::string& name, Vector2 at) {
        SceneObject& box = runtime_.CreateObject(name);
        box.GetTransform().SetPosition(engine::Vector3{at});
        SceneObject& touch = runtime_.CreateObject("touch", &box);
        touch.AddComponent<engine::BoxCollider2D>(Vector2{2.0f, 2.0f}).layer = kDropLayer;
        return box;
    }

    void PointAt(Vector2 world) {
        driver_.PointerMoveWorld(world);
        runtime_.Step(1.0f / 60.0f);
    }

    // Turns a missing target into "none", so that a failed check prints names instead of pointers.
    static std::string NameOf(engine::Transform* target) {
        return target != nullptr ? target->Owner().Name() : "none";
    }

    // Must stay above `driver_`, whose initializer takes the runtime's input; members are built in
    // the order they are declared.
    engine::Runtime runtime_{{.echoLog = false}};
    engine::InputDriver driver_{runtime_.Input()};
    DragSettings settings_{};
    engine::Camera* camera_ = nullptr;
    InputManager* manager_ = nullptr;
};

}  // namespace

TEST_F(InputManagerTest, PublishesItselfAndItsDragControllerForItsLifetime) {
    EXPECT_EQ(InputManager::Instance(), manager_);
    EXPECT_EQ(InputManager::MainCamera(), camera_);
    ASSERT_NE(InputManager::DragController(), nullptr);
    manager_->Object().Destroy();
    // The static accessors are checked after a frame has run, and must then be null instead of
    // pointing at the destroyed manager.
    runtime_.Step(1.0f / 60.0f);
    EXPECT_EQ(InputManager::Instance(), nullptr);
    EXPECT_EQ(InputManager::DragController(), nullptr);
    EXPECT_EQ(InputManager::MousePosition(), Vector2{}) << "no camera to see the pointer";
}

TEST_F(InputManagerTest, MousePositionIsThePointerInTheWorld) {
    // The view is 10 units high on 1920 pixels, so 192 pixels are one unit. 192 right of the
    // centre and 96 below it is (1 + 1, 2 - 0.5) in the world.
    driver_.PointerMove({540.0f + 192.0f, 960.0f - 96.0f});
    runtime_.Step(1.0f / 60.0f);
    const Vector2 world = InputManager::MousePosition();
    EXPECT_NEAR(world.x, 2.0f, 1e-4f);
    EXPECT_NEAR(world.y, 1.5f, 1e-4f);
}

TEST_F(InputManagerTest, PicksTheLowestOrTheClosestObjectUnderThePointer) {
    engine::ContactFilter drops;
    drops.layerMask = 1u << kDropLayer;
    EXPECT_EQ(NameOf(manager_->GetLowestTarget(drops)), "none") << "nothing anywhere yet";

    Box("high", {1.2f, 2.6f});
    Box("low", {1.5f, 1.4f});
    Box("middle", {0.6f, 2.1f});
    Box("low twin", {0.5f, 1.4f});
    Box("elsewhere", {6.0f, 2.0f});
    PointAt({1.0f, 2.0f});
    // "low" and "low twin" both lie at y = 1.4, and the one created first is expected.
    EXPECT_EQ(NameOf(manager_->GetLowestTarget(drops)), "low") << "the first found wins a tie";
    // From (1, 2) "middle" is about 0.41 away, "high" about 0.63 and the two low ones about 0.78,
    // so the closest box is not the lowest.
    EXPECT_EQ(NameOf(manager_->GetClosestTarget(drops)), "middle");

    engine::ContactFilter others;
    others.layerMask = 1u << (kDropLayer + 1);
    EXPECT_EQ(NameOf(manager_->GetLowestTarget(others)), "none");
    EXPECT_EQ(NameOf(manager_->GetClosestTarget(others)), "none");
    // "elsewhere" reaches only to x = 7, so no box lies under x = 10.
    PointAt({10.0f, 2.0f});
    EXPECT_EQ(NameOf(manager_->GetClosestTarget(drops)), "none") << "a tap beside every box";
}

TEST_F(InputManagerTest, CanvasPositionIsTheViewportPositionTimesTheCanvasSize) {
    SceneObject& overlay = runtime_.CreateObject("overlay");
    auto& canvas = overlay.AddComponent<engine::RectTransform>();
    canvas.SetSize({1080.0f, 1920.0f});
    // The camera shows 5.625 × 10 units around (1, 2).
    struct Case {
        engine::Vector3 world;
        Vector2 expected;
    };
    // The corners of the view map to the corners of the canvas, and the z of 5 changes nothing.
    // The last point lies outside the view at 1.5 times its width and gives 1.5 × 1080 = 1620, so
    // results are not clamped.
    const Case cases[] = {
        {{1.0f, 2.0f, 0.0f}, {540.0f, 960.0f}},
        {{1.0f - 2.8125f, -3.0f, 0.0f}, {0.0f, 0.0f}},
        {{1.0f + 2.8125f, 7.0f, 5.0f}, {1080.0f, 1920.0f}},
        {{1.0f + 5.625f, 2.0f, 0.0f}, {1620.0f, 960.0f}},
    };
    for (const Case& c : cases) {
        const Vector2 got = InputManager::GetPositionInCanvas(c.world, canvas);
        EXPECT_NEAR(got.x, c.expected.x, 0.01f);
        EXPECT_NEAR(got.y, c.expected.y, 0.01f);
    }
    SceneObject& target = runtime_.CreateObject("target");
    target.GetTransform().SetPosition({1.0f, 7.0f, 0.0f});
    // The overload for a transform must agree with the one for a point: the top centre of the view
    // gives half the width and the full height.
    const Vector2 top = InputManager::GetPositionInCanvas(target.GetTransform(), canvas);
    EXPECT_NEAR(top.x, 540.0f, 0.01f);
    EXPECT_NEAR(top.y, 1920.0f, 0.01f);
}
