#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/EventSystem.h"
#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/input/InputDriver.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::PointerEventData;
using engine::SceneObject;
using engine::Vector2;
using Log = std::vector<std::string>;

// Hears the press cycle: down, up and click.
class PressRecorder : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler {
public:
    explicit PressRecorder(Log& log) : log_(log) {}
    void OnPointerDown(const PointerEventData& data) override { Note("down", data); }
    void OnPointerUp(const PointerEventData& data) override { Note("up", data); }
    void OnPointerClick(const PointerEventData& data) override { Note("click", data); }

    PointerEventData last;

protected:
    void Note(const char* what, const PointerEventData& data) {
        log_.push_back(Object().Name() + " " + what);
        last = data;
    }

private:
    Log& log_;
};

// Counts clicks and keeps nothing else, so a tap costs it no allocation.
class ClickCounter : public engine::Component, public engine::IPointerClickHandler {
public:
    explicit ClickCounter(Log&) {}
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
    int clicks = 0;
};

// Hears the drag as well.
class DragRecorder : public PressRecorder,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    using PressRecorder::PressRecorder;
    void OnBeginDrag(const PointerEventData& data) override { Note("begin", data); }
    void OnDrag(const PointerEventData& data) override { Note("drag", data); }
    void OnEndDrag(const PointerEventData& data) override { Note("end", data); }
};

// Hears only drags, like a scrolling panel around buttons.
class DragOnly : public engine::Component,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    explicit DragOnly(Log& log) : log_(log) {}
    void OnBeginDrag(const PointerEventData&) override {
        log_.push_back(Object().Name() + " begin");
    }
    void OnDrag(const PointerEventData&) override { log_.push_back(Object().Name() + " drag"); }
    void OnEndDrag(const PointerEventData&) override { log_.push_back(Object().Name() + " end"); }

private:
    Log& log_;
};

// Records in its tick whether the back key went down this frame.
class BackKeyWatcher : public engine::Component {
public:
    void Tick() override { seen.push_back(engine::Runtime::Current().Input().BackKeyDown()); }
    std::vector<bool> seen;
};

// A camera of 1080 × 1920 pixels looking at 5.625 × 10 world units around the origin: one world
// unit is 192 pixels, so the 10-pixel drag threshold is about 0.05 units.
class InputEventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& eye = runtime_.CreateObject("camera");
        eye.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
        camera_ = &eye.AddComponent<engine::Camera>();
        camera_->SetPixelSize(1080, 1920);
        engine::Camera::SetMain(camera_);
    }

    // A one-unit square collider at the world point, with a recorder of type T on the object.
    template <class T = DragRecorder>
    T& Target(const std::string& name, Vector2 at, SceneObject* parent = nullptr) {
        SceneObject& object = runtime_.CreateObject(name, parent);
        object.GetTransform().SetPosition(engine::Vector3{at});
        object.AddComponent<engine::BoxCollider2D>(Vector2{1.0f, 1.0f});
        return object.AddComponent<T>(log_);
    }

    std::string HitName(Vector2 world) {
        SceneObject* hit = runtime_.Input().Raycast(Screen(world));
        return hit != nullptr ? hit->Name() : "";
    }

    Vector2 Screen(Vector2 world) const {
        return camera_->WorldToScreenPoint(engine::Vector3{world}).XY();
    }

    void Frame() { runtime_.Step(1.0f / 60.0f); }

    // Each step of a finger's way is queued and played in a frame of its own.
    void Down(Vector2 world) {
        driver_.PointerDownWorld(world);
        Frame();
    }
    void Move(Vector2 world) {
        driver_.PointerMoveWorld(world);
        Frame();
    }
    void Up(Vector2 world) {
        driver_.PointerUpWorld(world);
        Frame();
    }

    engine::Runtime runtime_{{.echoLog = false}};
    engine::InputDriver driver_{runtime_.Input()};
    engine::Camera* camera_ = nullptr;
    Log log_;
};

// One pixel in world units.
constexpr float kPixel = 1.0f / 192.0f;

}  // namespace

TEST_F(InputEventSystemTest, TapsClickWhileDragsAndReleasesElsewhereDoNot) {
    struct Case {
        const char* name;
        bool draggable;
        std::vector<Vector2> moves;  // the finger's way after the press at the origin
        Vector2 release;
        Log expected;
    };
    const Case cases[] = {
        {"a tap", true, {}, {0.0f, 0.0f}, {"t down", "t up", "t click"}},
        {"a wobble below the threshold is still a tap",
         true,
         {{9 * kPixel, 0.0f}},
         {9 * kPixel, 0.0f},
         {"t down", "t up", "t click"}},
        {"past the threshold it drags and never clicks",
         true,
         {{11 * kPixel, 0.0f}, {0.3f, 0.0f}},
         {0.0f, 0.0f},
         {"t down", "t begin", "t drag", "t drag", "t drag", "t up", "t end"}},
        {"without a drag handler the finger may wander and still click",
         false,
         {{0.4f, 0.0f}, {-0.4f, 0.3f}},
         {0.1f, 0.1f},
         {"t down", "t up", "t click"}},
        {"released off the target it only springs back",
         false,
         {{2.0f, 0.0f}},
         {2.0f, 0.0f},
         {"t down", "t up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        SceneObject& object = c.draggable ? Target<DragRecorder>("t", {}).Object()
                                          : Target<PressRecorder>("t", {}).Object();
        Down({0.0f, 0.0f});
        for (Vector2 at : c.moves) {
            Move(at);
        }
        Up(c.release);
        EXPECT_EQ(log_, c.expected);
        object.Destroy();
        Frame();
    }
}

TEST_F(InputEventSystemTest, UiAboveCollidersThenTheTopmostCollider) {
    Target("board", {0.0f, 0.0f});
    EXPECT_EQ(HitName({0.2f, 0.2f}), "board");

    // Sprite order beats creation; without sprites the latest created is on top.
    auto& low = Target("low", {1.5f, 0.0f});
    auto& high = Target("high", {1.5f, 0.0f});
    low.Object().AddComponent<engine::SpriteRenderer>().sortingOrder = 5;
    high.Object().AddComponent<engine::SpriteRenderer>().sortingOrder = 1;
    EXPECT_EQ(HitName({1.5f, 0.0f}), "low");
    high.Object().GetComponent<engine::SpriteRenderer>()->sortingLayer = 1;
    EXPECT_EQ(HitName({1.5f, 0.0f}), "high") << "a higher layer beats any order";
    Target("later", {-0.8f, 0.0f});
    EXPECT_EQ(HitName({-0.4f, 0.0f}), "later") << "two without sprites: the latest created";

    // A collider inside a drawing group stands where the group is drawn.
    SceneObject& tower = runtime_.CreateObject("tower");
    tower.AddComponent<engine::SortingGroup>().sortingOrder = 10;
    Target("touch", {0.0f, -1.0f}, &tower);
    Target("slot", {0.0f, -1.0f}).Object().AddComponent<engine::SpriteRenderer>().sortingOrder = 3;
    EXPECT_EQ(HitName({0.0f, -1.0f}), "touch");

    // The interface covers the board; a graphic that lets raycasts through does not.
    auto& canvas = runtime_.CreateObject("canvas").AddComponent<engine::Canvas>();
    SceneObject& panel = runtime_.CreateObject("panel", &canvas.Object());
    auto& rect = panel.AddComponent<engine::RectTransform>();
    rect.SetSize({300.0f, 300.0f});
    rect.SetAnchoredPosition(Screen({0.0f, 0.0f}));
    auto& image = panel.AddComponent<engine::Image>();
    EXPECT_EQ(HitName({0.2f, 0.2f}), "panel");
    image.raycastTarget = false;
    EXPECT_EQ(HitName({0.2f, 0.2f}), "board");

    // A collider drawn above the canvas (a higher layer, or a higher order on its layer) is
    // hit through it; at the canvas's own layer and order the interface stays on top.
    image.raycastTarget = true;
    canvas.sortingOrder = 4;
    SceneObject& parked = runtime_.CreateObject("parked");
    auto& parkedGroup = parked.AddComponent<engine::SortingGroup>();
    parkedGroup.sortingOrder = 4;
    Target("parked touch", {0.2f, 0.2f}, &parked);
    EXPECT_EQ(HitName({0.2f, 0.2f}), "panel");
    parkedGroup.sortingOrder = 5;
    EXPECT_EQ(HitName({0.2f, 0.2f}), "parked touch");
    parkedGroup.sortingOrder = 0;
    parkedGroup.sortingLayer = 1;
    EXPECT_EQ(HitName({0.2f, 0.2f}), "parked touch");
    // A sorting canvas inside the outer one (the views) counts with its own layer.
    SceneObject& views = runtime_.CreateObject("views", &canvas.Object());
    auto& viewsCanvas = views.AddComponent<engine::Canvas>();
    viewsCanvas.overrideSorting = true;
    viewsCanvas.sortingLayer = 2;
    SceneObject& blocker = runtime_.CreateObject("blocker", &views);
    auto& blockerRect = blocker.AddComponent<engine::RectTransform>();
    blockerRect.SetSize({300.0f, 300.0f});
    blockerRect.SetAnchoredPosition(Screen({0.0f, 0.0f}));
    blocker.AddComponent<engine::Image>();
    EXPECT_EQ(HitName({0.2f, 0.2f}), "blocker");

    EXPECT_EQ(runtime_.Input().Raycast({-1.0f, 500.0f}), nullptr) << "off the screen";
}

TEST_F(InputEventSystemTest, EventsGoUpToTheParentAndStayWithThePressedObject) {
    // The touch area is a child without handlers; its parent hears the finger.
    auto& tower = runtime_.CreateObject("tower").AddComponent<DragRecorder>(log_);
    SceneObject& touch = runtime_.CreateObject("touch", &tower.Object());
    touch.AddComponent<engine::BoxCollider2D>(Vector2{1.0f, 1.0f});
    auto& other = Target("other", {2.0f, 0.0f});

    Down({0.1f, 0.0f});
    EXPECT_EQ(tower.last.pressedObject, &tower.Object());
    EXPECT_EQ(tower.last.pressPosition, Screen({0.1f, 0.0f}));
    Move({1.0f, 0.0f});
    Move({2.0f, 0.0f});
    EXPECT_EQ(runtime_.Input().DraggedObject(), &tower.Object());
    EXPECT_NEAR(tower.last.delta.x, 192.0f, 0.01f) << "a one-unit step";
    Up({2.0f, 0.0f});
    EXPECT_EQ(log_, (Log{"tower down", "tower begin", "tower drag", "tower drag", "tower up",
                         "tower end"}))
        << "the release over another object still goes to the pressed one";
    EXPECT_EQ(tower.last.position, Screen({2.0f, 0.0f}));
    EXPECT_EQ(other.last.pressedObject, nullptr) << "the other object heard nothing";
    EXPECT_EQ(runtime_.Input().PressedObject(), nullptr);
    EXPECT_FALSE(runtime_.Input().PointerHeld());
}

TEST_F(InputEventSystemTest, ADragBegunAboveAButtonReleasesTheButton) {
    auto& panel = runtime_.CreateObject("panel").AddComponent<DragOnly>(log_);
    Target<PressRecorder>("button", {0.0f, 0.0f}, &panel.Object());
    Down({0.0f, 0.0f});
    Move({0.5f, 0.0f});
    Up({0.0f, 0.0f});
    EXPECT_EQ(log_, (Log{"button down", "panel begin", "button up", "panel drag", "panel drag",
                         "panel end"}));
}

TEST_F(InputEventSystemTest, LostReleasesAreMadeUpWithoutAClick) {
    auto& a = Target("a", {0.0f, 0.0f});
    Target("b", {2.0f, 0.0f});
    // The window missed the release: the next press lets the old one go first.
    Down({0.0f, 0.0f});
    Move({0.5f, 0.0f});
    Down({2.0f, 0.0f});
    Up({2.0f, 0.0f});
    EXPECT_EQ(log_,
              (Log{"a down", "a begin", "a drag", "a up", "a end", "b down", "b up", "b click"}));

    // Focus goes away with the finger down.
    log_.clear();
    std::vector<bool> focus;
    engine::ScopedConnection watch = runtime_.Input().OnFocusChanged.Subscribe(
        [&focus](bool focused) { focus.push_back(focused); });
    Down({0.0f, 0.0f});
    driver_.SetFocus(false);
    driver_.SetFocus(false);
    Frame();
    Up({0.0f, 0.0f});
    EXPECT_EQ(log_, (Log{"a down", "a up"}));
    EXPECT_EQ(a.last.pressedObject, &a.Object());
    EXPECT_EQ(focus, (std::vector<bool>{false})) << "the same state twice is one change";
    EXPECT_FALSE(runtime_.Input().HasFocus());
    driver_.SetFocus(true);
    Frame();
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
}

TEST_F(InputEventSystemTest, TheBackKeyIsDownForTheFrameItIsDispatchedIn) {
    auto& watcher = runtime_.CreateObject("watcher").AddComponent<BackKeyWatcher>();
    Frame();
    driver_.PressBack();
    Frame();
    Frame();
    EXPECT_EQ(watcher.seen, (std::vector<bool>{false, true, false}));
}

TEST_F(InputEventSystemTest, AnObjectDestroyedWhilePressedHearsNothingMore) {
    auto& doomed = Target("doomed", {0.0f, 0.0f});
    Down({0.0f, 0.0f});
    Move({0.5f, 0.0f});
    doomed.Object().Destroy();
    Frame();  // deleted at the end of this frame
    Move({0.8f, 0.0f});
    Up({0.8f, 0.0f});
    EXPECT_EQ(log_, (Log{"doomed down", "doomed begin", "doomed drag"}));
    EXPECT_EQ(runtime_.Input().PressedObject(), nullptr);

    Target("next", {0.0f, 0.0f});
    log_.clear();
    Down({0.0f, 0.0f});
    Up({0.0f, 0.0f});
    EXPECT_EQ(log_, (Log{"next down", "next up", "next click"}));
}

TEST_F(InputEventSystemTest, MovesOfOneFrameAreDispatchedAsOne) {
    auto& target = Target("t", {0.0f, 0.0f});
    Down({0.0f, 0.0f});
    for (float x : {0.1f, 0.2f, 0.3f}) {
        driver_.PointerMoveWorld({x, 0.0f});
    }
    Frame();
    EXPECT_EQ(log_, (Log{"t down", "t begin", "t drag"}));
    EXPECT_NEAR(target.last.delta.x, 0.3f * 192.0f, 0.01f) << "the delta covers the whole way";
    EXPECT_NEAR(runtime_.Input().PointerPosition().x, Screen({0.3f, 0.0f}).x, 0.01f);
}

// Each press and release looks for the element under the finger through the draw order; once a
// first tap has been played, taps on the interface and on the board allocate nothing.
TEST_F(InputEventSystemTest, TapsOnTheInterfaceAndOnTheBoardAllocateNothingOnceWarm) {
    auto& board = Target<ClickCounter>("board", {0.0f, 2.0f});
    auto& canvas = runtime_.CreateObject("canvas").AddComponent<engine::Canvas>();
    SceneObject& button = runtime_.CreateObject("button", &canvas.Object());
    auto& rect = button.AddComponent<engine::RectTransform>();
    rect.SetSize({200.0f, 200.0f});
    rect.SetAnchoredPosition(Screen({0.0f, -2.0f}));
    button.AddComponent<engine::Image>();
    auto& pressed = button.AddComponent<ClickCounter>(log_);
    auto tapBoth = [&] {
        for (Vector2 at : {Vector2{0.0f, 2.0f}, Vector2{0.0f, -2.0f}}) {
            Down(at);
            Up(at);
        }
    };
    tapBoth();

    long allocations = 0;
    {
        CountAllocations count;
        for (int i = 0; i < 5; ++i) {
            tapBoth();
        }
        allocations = count.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(board.clicks, 6);
    EXPECT_EQ(pressed.clicks, 6);
}
