/*
 * Checks the UI layer against a live runtime with one camera and one canvas: layout, drawing,
 * sliders and raycasts. A test builds a small tree of elements through the fixture's helpers,
 * changes it, and then reads either the layout values, the items of a freshly built draw list, or
 * the name of the topmost graphic under a screen point. Three coordinate spaces meet here: screen
 * pixels (540 × 960), canvas units (1080 × 1920) and world units (10 wide), so one pixel is two
 * canvas units and one world unit is 108 of them. Raycast checks go through a raycaster that lives
 * as long as the fixture, and its answer is compared each time with a newly built one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"

namespace {

using engine::Canvas;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// Compares both axes within an absolute tolerance, whatever the unit. The default suits canvas and
// world values alike; callers pass a wider one where a rounded world literal is scaled up by 108.
void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A portrait camera showing 10 × 17.78 world units around the origin, as the game's camera
// scaler sets it, and one canvas over it.
class UiTest : public ::testing::Test {
protected:
    // googletest makes a new fixture for each test, so the objects made here never carry over from
    // one test to the next.
    void SetUp() override {
        SceneObject& eye = runtime_.CreateObject("camera");
        eye.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
        camera_ = &eye.AddComponent<engine::Camera>();
        camera_->SetPixelSize(540, 960);
        // The orthographic size is half the visible height: 10 × 960 / 540 × 0.5 = 8.8889, which
        // leaves a half width of 5. With a canvas 1080 units wide this gives the 108 units per
        // world unit that the expected values below rely on.
        camera_->SetOrthographicSize(10.0f * 960.0f / 540.0f * 0.5f);
        canvas_ = &runtime_.CreateObject("canvas").AddComponent<Canvas>();
    }

    // Puts the element under the given parent, or directly under the canvas when there is none.
    // With the anchors and pivot left as they are created, the position runs from the parent's
    // lower-left corner to the element's centre, so {540, 960} is the middle of the canvas. Tests
    // that need other anchors set them afterwards.
    RectTransform& AddElement(const std::string& name, Vector2 position, Vector2 size,
                              SceneObject* parent = nullptr) {
        SceneObject& object = runtime_.CreateObject(name, parent ? parent : &canvas_->Object());
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetSize(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    // Same placement rules as AddElement, with an Image on the object so that it can be drawn and
    // hit.
    engine::Image& AddImage(const std::string& name, Vector2 position, Vector2 size,
                            SceneObject* parent = nullptr) {
        return AddElement(name, position, size, parent).Object().AddComponent<engine::Image>();
    }

    // The topmost hit, as a raycaster kept through the whole test finds it; it must find what
    // one built afresh finds, whatever the test changed since the last raycast.
    std::string HitName(Vector2 screen) {
        // The hit vector is reused between calls, so the comparison below also fails if hits of an
        // earlier point stay in it. Hits come topmost first, hence front() for the name; no hit
        // gives an empty name.
        kept_.RaycastAll(screen, keptHits_);
        EXPECT_EQ(keptHits_, engine::UiRaycaster::RaycastAll(runtime_, screen))
            << "the kept list missed a change";
        return keptHits_.empty() ? "" : keptHits_.front()->Object().Name();
    }

    // Must stay declared before kept_, which is constructed from it: members are initialised in
    // declaration order and destroyed in reverse.
    engine::Runtime runtime_{{.echoLog = false}};
    // Camera and canvas point to components on objects made through runtime_; the fixture does not
    // delete them.
    engine::Camera* camera_ = nullptr;
    Canvas* canvas_ = nullptr;
    engine::UiRaycaster kept_{runtime_};
    std::vector<engine::Graphic*> keptHits_;
};

// The scale factor is screen pixels per canvas unit, and the canvas size is the screen divided by
// it. Match 0 takes the ratio of widths: 540 / 1080 = 0.5. Match 1 takes the ratio of heights:
// 1440 / 1920 = 0.75, so the canvas becomes 1080 / 0.75 = 1440 wide and 1920 high.
TEST_F(UiTest, CanvasSizeFollowsTheScreenAgainstTheReference) {
    struct Case {
        int width, height;
        float match;
        Vector2 size;
        float scale;
    };
    const Case cases[] = {
        {540, 960, 0.0f, {1080.0f, 1920.0f}, 0.5f},
        {1080, 1440, 0.0f, {1080.0f, 1440.0f}, 1.0f},
        {1080, 2340, 0.0f, {1080.0f, 2340.0f}, 1.0f},
        {1080, 1440, 1.0f, {1440.0f, 1920.0f}, 0.75f},
    };
    for (const Case& c : cases) {
        camera_->SetPixelSize(c.width, c.height);
        canvas_->matchWidthOrHeight = c.match;
        canvas_->Refresh();
        ExpectNear(canvas_->Size(), c.size);
        EXPECT_NEAR(canvas_->ScaleFactor(), c.scale, 1e-5f);
    }
}

// The canvas keeps its placement between refreshes that find nothing changed, so each thing
// it is placed against must still move it: the camera, the screen, its own object, its parent.
TEST_F(UiTest, CanvasFollowsEachThingItIsPlacedAgainst) {
    SceneObject& holder = runtime_.CreateObject("holder");
    SceneObject& canvasObject = canvas_->Object();
    canvasObject.SetParent(&holder);
    // The lambdas capture nothing, so they convert to plain function pointers. The changes pile
    // up, since no case undoes the one before it; a new case has to hold on top of the earlier
    // ones.
    const struct {
        const char* change;
        void (*apply)(engine::Camera&, SceneObject& canvas, SceneObject& holder);
    } cases[] = {
        {"camera moved",
         [](engine::Camera& c, SceneObject&, SceneObject&) {
             c.GetTransform().SetPosition({1.5f, -2.0f, -10.0f});
         }},
        {"zoomed",
         [](engine::Camera& c, SceneObject&, SceneObject&) { c.SetOrthographicSize(4.0f); }},
        {"screen resized",
         [](engine::Camera& c, SceneObject&, SceneObject&) { c.SetPixelSize(1080, 1440); }},
        {"canvas moved",
         [](engine::Camera&, SceneObject& canvas, SceneObject&) {
             // The canvas owns its placement: a position set by hand is expected to be overwritten
             // by the next refresh, not kept as an offset.
             canvas.GetTransform().SetLocalPosition({3.0f, 3.0f, 0.0f});
         }},
        {"parent scaled",
         [](engine::Camera&, SceneObject&, SceneObject& parent) {
             parent.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
         }},
    };
    // Gives the canvas a placement to keep, so that the refreshes in the loop start from an
    // already placed canvas and have to notice the change.
    canvas_->Refresh();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply(*camera_, canvasObject, holder);
        canvas_->Refresh();
        // The canvas origin belongs at the lower-left corner of the view, planeDistance in front
        // of the camera.
        const Vector3 corner = camera_->ViewportToWorldPoint({0.0f, 0.0f, canvas_->planeDistance});
        const Vector3 placed = canvasObject.GetTransform().Position();
        EXPECT_NEAR(placed.x, corner.x, 1e-4f);
        EXPECT_NEAR(placed.y, corner.y, 1e-4f);
        // World height of the view over canvas height. It is measured on the lossy scale, so a
        // parent scaled by 2 must be cancelled out by the canvas's local scale. After the zoom to
        // 4 and the resize to 1080 × 1440 it is 8 / 1440.
        EXPECT_NEAR(canvasObject.GetTransform().LossyScale().y,
                    2.0f * camera_->HalfExtents().y / canvas_->Size().y, 1e-6f);
    }
}

// Converts between canvas and world both ways, then checks that an ordinary sprite under a UI
// element takes over the element's place and scale.
TEST_F(UiTest, ElementsShareTheWorldWithTheBoard) {
    // Canvas units from the lower-left corner: the centre of the canvas is the world origin and
    // one world unit is 108 canvas units.
    RectTransform& slot = AddElement("slot", {540.0f, 960.0f}, {216.0f, 108.0f});
    Vector3 center = slot.WorldCenter();
    EXPECT_NEAR(center.x, 0.0f, 1e-4f);
    EXPECT_NEAR(center.y, 0.0f, 1e-4f);
    engine::Rect world = slot.WorldRect();
    EXPECT_NEAR(world.width, 2.0f, 1e-4f);
    EXPECT_NEAR(world.height, 1.0f, 1e-4f);

    RectTransform& corner = AddElement("corner", {108.0f, 216.0f}, {10.0f, 10.0f});
    // 108 / 108 - 5 = -4 across and 216 / 108 - 8.8889 = -6.8889 up.
    ExpectNear(corner.WorldCenter().XY(), {-4.0f, -6.8889f});
    // The literal -6.8889 is rounded; the error of about 0.00001 grows to 0.0012 canvas units when
    // multiplied by 108, more than the default tolerance allows.
    ExpectNear(canvas_->GetPositionInCanvas({-4.0f, -6.8889f, 0.0f}), {108.0f, 216.0f}, 0.01f);
    ExpectNear(canvas_->GetPositionInCanvas(corner.WorldCenter()), corner.AnchoredPosition(),
               0.01f);

    // A tower parented to the slot stands where the slot is.
    SceneObject& tower = runtime_.CreateObject("tower", &slot.Object());
    engine::Sprite sprite;
    sprite.name = "tower";
    sprite.pixelSize = {108.0f, 108.0f};
    tower.AddComponent<engine::SpriteRenderer>(sprite);
    engine::DrawList list;
    list.Build(runtime_);
    const engine::DrawItem* towerItem = nullptr;
    for (const auto& item : list.Items()) {
        // Slot and corner carry no graphic, so the tower's sprite is the one item of this kind.
        if (item.kind == engine::DrawItem::Kind::Sprite) {
            towerItem = &item;
        }
    }
    ASSERT_NE(towerItem, nullptr);
    ExpectNear(towerItem->position.XY(), center.XY());
    // The sprite is one unit wide in its own space, and the canvas's scale turns that unit into 1
    // / 108 of a world unit.
    EXPECT_NEAR(towerItem->size.x, 1.0f / 108.0f, 1e-6f)
        << "a sprite below the canvas keeps its own size in canvas units";
}

TEST_F(UiTest, AnchorsPlaceAndStretchWithinTheParent) {
    RectTransform& panel = AddElement("panel", {0.0f, 0.0f}, {0.0f, 0.0f});
    // Anchors are fractions of the parent: the full width and the lowest quarter, 0.25 × 1920 =
    // 480. With a zero size delta the panel is exactly as large as the span between its anchors.
    panel.SetAnchors({0.0f, 0.0f}, {1.0f, 0.25f});
    panel.SetSizeDelta({0.0f, 0.0f});
    panel.SetPivot({0.0f, 0.0f});
    panel.SetAnchoredPosition({0.0f, 0.0f});
    ExpectNear(panel.Size(), {1080.0f, 480.0f});

    RectTransform& button = AddElement("button", {0.0f, 0.0f}, {100.0f, 60.0f}, &panel.Object());
    // Both anchors sit on one point, so the button does not stretch and keeps its 100 × 60. With
    // the pivot in its own top-right corner too, the anchored position is the gap between the two
    // corners: 20 units in and 10 down.
    button.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    button.SetPivot({1.0f, 1.0f});
    button.SetAnchoredPosition({-20.0f, -10.0f});
    // Top-right of the panel in world: x = 5, y = -8.889 + 480 / 108.
    engine::Rect rect = button.WorldRect();
    EXPECT_NEAR(rect.Max().x, 5.0f - 20.0f / 108.0f, 1e-3f);
    EXPECT_NEAR(rect.Max().y, -8.8889f + (480.0f - 10.0f) / 108.0f, 1e-3f);
    EXPECT_NEAR(rect.width, 100.0f / 108.0f, 1e-4f);
}

// Anchored positions are the layout's input and must survive a resize; what moves is the place
// they lead to in the world. The test resizes first through the screen and then through the parent
// element.
TEST_F(UiTest, ResizingKeepsEveryAnchoredPosition) {
    RectTransform& topBand = AddElement("top band", {0.0f, -50.0f}, {0.0f, 100.0f});
    // Anchored to the top edge with a centre pivot, a band 100 high at y = -50 has its upper edge
    // exactly on the canvas's top: -50 + 50 = 0.
    topBand.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    topBand.SetSizeDelta({0.0f, 100.0f});
    RectTransform& settings =
        AddElement("settings", {-60.0f, 0.0f}, {80.0f, 80.0f}, &topBand.Object());
    settings.SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    settings.SetAnchoredPosition({-60.0f, 0.0f});
    const Vector2 bandPosition = topBand.AnchoredPosition();
    const Vector2 settingsPosition = settings.AnchoredPosition();

    // A taller phone: the canvas grows, the band stays glued to the top.
    camera_->SetPixelSize(540, 1170);
    // Half height 10.8333 keeps the view 10 world units wide, so a world unit is still 108 canvas
    // units (2340 / 21.6667) and only the height has grown.
    camera_->SetOrthographicSize(10.0f * 1170.0f / 540.0f * 0.5f);
    // The canvas is not refreshed by hand here; a runtime step has to pick up the new screen size.
    runtime_.Step(1.0f / 60.0f);
    ExpectNear(canvas_->Size(), {1080.0f, 2340.0f});
    ExpectNear(topBand.AnchoredPosition(), bandPosition);
    ExpectNear(settings.AnchoredPosition(), settingsPosition);
    EXPECT_NEAR(topBand.WorldRect().Max().y, camera_->OrthographicSize(), 1e-3f);

    // Changing the band's size and pivot keeps the anchored positions below it too.
    topBand.SetSizeDelta({-200.0f, 160.0f});
    topBand.SetPivot({0.0f, 1.0f});
    ExpectNear(topBand.AnchoredPosition(), bandPosition);
    ExpectNear(settings.AnchoredPosition(), settingsPosition);
    EXPECT_NEAR(settings.WorldCenter().x, topBand.WorldRect().Max().x - 60.0f / 108.0f, 1e-3f);
}

// Deeper than a child: a grandchild inside a stretched child moves with the child's new size, and
// an element below a plain object (laid out at the origin) stays where it was.
TEST_F(UiTest, ResizingKeepsTheAnchoredPositionsOfTheWholeSubtree) {
    RectTransform& panel = AddElement("panel", {540.0f, 960.0f}, {400.0f, 300.0f});
    RectTransform& inner = AddElement("inner", {0.0f, 0.0f}, {0.0f, 0.0f}, &panel.Object());
    inner.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    inner.SetSizeDelta({-20.0f, -20.0f});
    inner.SetAnchoredPosition({0.0f, 0.0f});
    RectTransform& badge = AddElement("badge", {-10.0f, -5.0f}, {30.0f, 30.0f}, &inner.Object());
    badge.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    badge.SetAnchoredPosition({-10.0f, -5.0f});
    SceneObject& plain = runtime_.CreateObject("plain", &panel.Object());
    // Its parent has no rectangle, so the panel's size has no bearing on it. Its local position is
    // compared exactly, without tolerance, because nothing should touch it.
    RectTransform& loose = AddElement("loose", {7.0f, 3.0f}, {10.0f, 10.0f}, &plain);
    const Vector3 looseLocal = loose.GetTransform().LocalPosition();

    // The inner element fills the panel less 20 units on each axis: 600 - 20 = 580 and 500 - 20 =
    // 480. Moving the pivot to the corner then shifts the panel's rectangle around an unchanged
    // anchored position.
    panel.SetSizeDelta({600.0f, 500.0f});
    panel.SetPivot({0.0f, 0.0f});

    ExpectNear(panel.AnchoredPosition(), {540.0f, 960.0f});
    ExpectNear(inner.Size(), {580.0f, 480.0f});
    ExpectNear(inner.AnchoredPosition(), {0.0f, 0.0f});
    ExpectNear(badge.AnchoredPosition(), {-10.0f, -5.0f});
    // The badge sits by the inner rectangle's top-right corner, which moved with the panel.
    const engine::Rect innerRect = inner.WorldRect();
    EXPECT_NEAR(badge.WorldCenter().x, innerRect.Max().x - 10.0f / 108.0f, 1e-3f);
    EXPECT_NEAR(badge.WorldCenter().y, innerRect.Max().y - 5.0f / 108.0f, 1e-3f);
    EXPECT_EQ(loose.GetTransform().LocalPosition(), looseLocal);
}

// The canvas takes one place among the world's sprites, by its sorting layer, and its graphics
// stay together there in tree order, parents before children. "panel tower" is created before the
// graphics and still comes last, for its layer 2 is above the canvas's 1.
TEST_F(UiTest, CanvasSortsAsOneUnitAndGraphicsDrawInTreeOrder) {
    engine::Sprite sprite;
    sprite.name = "s";
    sprite.pixelSize = {108.0f, 108.0f};
    auto addSprite = [&](const std::string& name, int layer) {
        runtime_.CreateObject(name).AddComponent<engine::SpriteRenderer>(sprite).sortingLayer =
            layer;
    };
    canvas_->sortingLayer = 1;
    addSprite("ground", 0);
    addSprite("panel tower", 2);
    auto& back = AddImage("back", {540.0f, 960.0f}, {100.0f, 100.0f});
    AddImage("front child", {0.0f, 0.0f}, {50.0f, 50.0f}, &back.Object());
    AddElement("label", {540.0f, 960.0f}, {100.0f, 100.0f})
        .Object()
        .AddComponent<engine::Text>()
        .text = "12";
    // A canvas inside the canvas is part of it.
    AddImage("nested", {0.0f, 0.0f}, {10.0f, 10.0f}).Object().AddComponent<Canvas>();
    // Without a rectangle or outside a canvas a graphic is not drawn.
    runtime_.CreateObject("no rect", &canvas_->Object()).AddComponent<engine::Image>();
    AddElement("loose", {0.0f, 0.0f}, {1.0f, 1.0f}).Object().SetParent(nullptr);

    engine::DrawList list;
    list.Build(runtime_);
    std::vector<std::string> names;
    for (const auto& item : list.Items()) {
        names.push_back(item.source->Object().Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ground", "back", "front child", "label", "nested",
                                               "panel tower"}));
    EXPECT_EQ(list.Items()[3].kind, engine::DrawItem::Kind::Text);
    // A font size in canvas units reaches the draw list in world units: 48 / 108 = 0.4444.
    EXPECT_NEAR(list.Items()[3].fontSize, 48.0f / 108.0f, 1e-5f);
}

// The view has no graphic of its own, so the two items are the inner image and the independent
// one. The first gets 0.5 × 0.5 × 0.8 = 0.2; the second ignores the view's 0.5 and keeps its own
// group's 0.9.
TEST_F(UiTest, AlphaGroupsMultiplyDownTheTree) {
    auto& view = AddElement("view", {540.0f, 960.0f}, {400.0f, 400.0f});
    view.Object().AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    auto& inner = AddElement("inner", {200.0f, 200.0f}, {100.0f, 100.0f}, &view.Object());
    inner.Object().AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    auto& image = inner.Object().AddComponent<engine::Image>();
    image.color.a = 0.8f;
    auto& independent = AddImage("independent", {0.0f, 0.0f}, {10.0f, 10.0f}, &view.Object());
    auto& own = independent.Object().AddComponent<engine::CanvasGroup>();
    own.alpha = 0.9f;
    own.ignoreParentGroups = true;

    engine::DrawList list;
    list.Build(runtime_);
    ASSERT_EQ(list.Items().size(), 2u);
    EXPECT_NEAR(list.Items()[0].color.a, 0.2f, 1e-5f);
    EXPECT_NEAR(list.Items()[1].color.a, 0.9f, 1e-5f);
}

// Both children are placed from the window's lower-left corner at canvas (340, 760). "beside"
// covers x 840..1040, wholly outside the window, and "straddling" covers 640..840, of which the
// mask leaves 640..740.
TEST_F(UiTest, AMaskClipsDrawingAndRaycastsBelowItToItsRectangle) {
    // The window spans canvas x 340..740 and y 760..1160; screen points are half the canvas's.
    auto& window = AddElement("window", {540.0f, 960.0f}, {400.0f, 400.0f});
    window.Object().AddComponent<engine::RectMask>();
    AddImage("beside", {600.0f, 200.0f}, {200.0f, 200.0f}, &window.Object());
    AddImage("straddling", {400.0f, 200.0f}, {200.0f, 200.0f}, &window.Object());
    AddImage("unmasked", {100.0f, 100.0f}, {100.0f, 100.0f});

    engine::DrawList list;
    list.Build(runtime_);
    // A graphic wholly outside the mask still has its item, carrying the clip rectangle; the mask
    // does not drop it from the list.
    ASSERT_EQ(list.Items().size(), 3u);
    EXPECT_TRUE(list.Items()[0].clipped);
    EXPECT_EQ(list.Items()[0].clip, window.WorldRect());
    EXPECT_FALSE(list.Items()[2].clipped);

    EXPECT_EQ(HitName({350.0f, 480.0f}), "straddling") << "inside the window";
    // Screen x 400 is canvas 800: on the straddling image, but past the window's right edge at
    // 740.
    EXPECT_EQ(HitName({400.0f, 480.0f}), "") << "the straddling image beyond the window";
    EXPECT_EQ(HitName({470.0f, 480.0f}), "") << "an image wholly beside the window";

    // A mask inside another leaves only where both overlap.
    auto& inner = AddElement("inner", {400.0f, 200.0f}, {200.0f, 400.0f}, &window.Object());
    inner.Object().AddComponent<engine::RectMask>();
    const engine::Image& deep =
        AddImage("deep", {100.0f, 200.0f}, {300.0f, 300.0f}, &inner.Object());
    list.Build(runtime_);
    const engine::Rect outer = window.WorldRect();
    const engine::Rect own = inner.WorldRect();
    engine::Rect clip;
    for (const engine::DrawItem& item : list.Items()) {
        if (item.source == &deep) {
            clip = item.clip;
        }
    }
    EXPECT_FLOAT_EQ(clip.x, own.x);
    EXPECT_FLOAT_EQ(clip.x + clip.width, outer.x + outer.width);
    EXPECT_FLOAT_EQ(clip.height, outer.height);
}

// The rectangle is 2 × 1 world units with its lower-left corner at the origin. A 50 × 100 picture
// is limited by the height, so it is drawn 0.5 × 1 with its centre at (1, 0.5). The item's pivot
// is the centre, although the rectangle's own pivot is a corner.
TEST_F(UiTest, PreservedAspectFitsThePictureCentredInTheRectangle) {
    auto& icon = AddImage("icon", {540.0f, 960.0f}, {216.0f, 108.0f});
    icon.GetRectTransform()->SetPivot({0.0f, 0.0f});
    icon.GetRectTransform()->SetAnchoredPosition({540.0f, 960.0f});
    engine::Sprite tall;
    tall.name = "tall";
    tall.pixelSize = {50.0f, 100.0f};
    icon.sprite = tall;
    icon.preserveAspect = true;
    engine::DrawList list;
    list.Build(runtime_);
    ASSERT_EQ(list.Items().size(), 1u);
    const engine::DrawItem& item = list.Items()[0];
    ExpectNear(item.size, {0.5f, 1.0f});
    ExpectNear(item.position.XY(), {1.0f, 0.5f});
    ExpectNear(item.pivot, {0.5f, 0.5f});
}

TEST_F(UiTest, ImageFillStaysWithinZeroAndOne) {
    auto& bar = AddImage("bar", {540.0f, 960.0f}, {600.0f, 40.0f});
    bar.type = engine::Image::Type::Filled;
    // The first element names std::pair, which fixes the type for the bare braces after it.
    // Clamping returns the bounds themselves, so exact comparison holds.
    for (auto [set, expected] : {std::pair{0.4f, 0.4f}, {-1.0f, 0.0f}, {3.0f, 1.0f}}) {
        bar.SetFillAmount(set);
        EXPECT_EQ(bar.FillAmount(), expected);
    }
}

// The slider moves its parts through anchors: the fill's right anchor and both of the handle's
// horizontal anchors sit at the normalized value, so they follow the slider's width without being
// recomputed in units.
TEST_F(UiTest, SliderClampsNotifiesOnChangeAndMovesFillAndHandle) {
    RectTransform& root = AddElement("slider", {540.0f, 960.0f}, {540.0f, 40.0f});
    auto& slider = root.Object().AddComponent<engine::Slider>();
    RectTransform& fill = AddElement("fill", {0.0f, 0.0f}, {0.0f, 0.0f}, &root.Object());
    fill.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    fill.SetPivot({0.0f, 0.5f});
    RectTransform& handle = AddElement("handle", {0.0f, 0.0f}, {40.0f, 40.0f}, &root.Object());
    slider.SetFillRect(&fill);
    slider.SetHandleRect(&handle);
    slider.SetRange(0.0f, 10.0f);
    // Declared before the connection whose callback writes to it, so it is destroyed after the
    // connection.
    std::vector<float> heard;
    engine::ScopedConnection listening =
        slider.OnValueChanged.Subscribe([&heard](float value) { heard.push_back(value); });

    slider.SetValue(2.5f);
    // Setting the same value again must not notify. 25 is clamped to 10 before listeners hear it,
    // and the last call changes the value silently, so two notifications remain.
    slider.SetValue(2.5f);
    slider.SetValue(25.0f);
    slider.SetValueWithoutNotify(5.0f);
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 10.0f}));
    EXPECT_EQ(slider.NormalizedValue(), 0.5f);
    EXPECT_EQ(fill.AnchorMax().x, 0.5f);
    EXPECT_EQ(handle.AnchorMin().x, 0.5f);
    EXPECT_EQ(handle.AnchorMax().x, 0.5f);
    // Half of the slider's 540 units, and its full height of 40.
    ExpectNear(fill.Size(), {270.0f, 40.0f});

    slider.wholeNumbers = true;
    slider.SetValue(3.4f);
    EXPECT_EQ(slider.Value(), 3.0f);
    // Rounding has to be off again, or the 7.5 expected from the finger below could not be stored.
    slider.wholeNumbers = false;

    // The finger at three quarters of the slide area; the screen is 540 wide, the slider spans
    // the middle half of it.
    Vector2 screen{135.0f + 0.75f * 270.0f, 480.0f};
    slider.SetValueFromScreenPoint(screen);
    EXPECT_NEAR(slider.Value(), 7.5f, 1e-3f);
    // A view whose alpha group is not interactable ignores the finger.
    root.Object().AddComponent<engine::CanvasGroup>().interactable = false;
    // The left end of the slider would give 0 if the point were accepted; the value staying at 7.5
    // shows that it was ignored.
    slider.SetValueFromScreenPoint({135.0f, 480.0f});
    EXPECT_NEAR(slider.Value(), 7.5f, 1e-3f);
}

// Walks one growing scene through the rules of what lies on top and what can be hit. Later steps
// depend on the state left by earlier ones, such as the overlay that no longer blocks, so their
// order matters.
TEST_F(UiTest, RaycastFindsTheTopmostTargetUnderThePoint) {
    const Vector2 middle{270.0f, 480.0f};
    EXPECT_EQ(HitName(middle), "");
    AddImage("background", {540.0f, 960.0f}, {1080.0f, 1920.0f});
    AddImage("button", {540.0f, 960.0f}, {200.0f, 100.0f});
    AddElement("label", {540.0f, 960.0f}, {200.0f, 100.0f})
        .Object()
        .AddComponent<engine::Text>()
        .text = "BUY";
    EXPECT_EQ(HitName(middle), "button") << "a label does not catch the finger";
    EXPECT_EQ(HitName({20.0f, 20.0f}), "background");
    EXPECT_EQ(HitName({-5.0f, 20.0f}), "") << "outside the view";

    auto& overlay = AddImage("overlay", {540.0f, 960.0f}, {1080.0f, 1920.0f});
    // Alpha plays no part in hit testing; raycastTarget and the group's blocksRaycasts are what
    // let the finger through.
    overlay.color.a = 0.0f;
    EXPECT_EQ(HitName(middle), "overlay") << "an invisible blocker still blocks";
    overlay.raycastTarget = false;
    EXPECT_EQ(HitName(middle), "button");
    overlay.raycastTarget = true;
    overlay.Object().AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(HitName(middle), "button");

    // A canvas on a higher layer is on top whatever the creation order.
    auto& popup = runtime_.CreateObject("popup canvas").AddComponent<Canvas>();
    popup.sortingLayer = -1;
    AddImage("popup", {540.0f, 960.0f}, {50.0f, 50.0f}, &popup.Object());
    EXPECT_EQ(HitName(middle), "button");
    popup.sortingLayer = 5;
    EXPECT_EQ(HitName(middle), "popup");
    popup.Object().SetActive(false);

    // A drawing group around a canvas orders it as a whole, and switching the group off lets
    // the canvas sort on its own again.
    popup.Object().SetActive(true);
    auto& holder = runtime_.CreateObject("holder");
    auto& group = holder.AddComponent<engine::SortingGroup>();
    // While the group is on, its layer -2 decides for the canvas inside, whose own layer 5 counts
    // only once the group is disabled.
    group.sortingLayer = -2;
    popup.Object().SetParent(&holder);
    EXPECT_EQ(HitName(middle), "button");
    group.enabled = false;
    EXPECT_EQ(HitName(middle), "popup");
    group.enabled = true;
    EXPECT_EQ(HitName(middle), "button");
    holder.SetActive(false);
    EXPECT_EQ(HitName(middle), "button");

    // A turned element is hit along its turned shape.
    auto& bar = AddImage("bar", {540.0f, 1500.0f}, {600.0f, 40.0f});
    // Turned by 90 degrees, the bar covers canvas x 520..560 and y 1200..1800. The first point,
    // canvas (540, 1780), is on that shape but off the unturned one; the second, (820, 1500), is
    // the other way round.
    bar.GetTransform().SetLocalRotation(engine::Quaternion::FromZDegrees(90.0f));
    EXPECT_EQ(HitName({270.0f, 750.0f + 140.0f}), "bar");
    EXPECT_EQ(HitName({270.0f + 140.0f, 750.0f}), "background");
    auto hits = engine::UiRaycaster::RaycastAll(runtime_, middle);
    // Button and background remain at the middle: the label is no target, the overlay's group lets
    // rays through, the popup is inactive and the bar lies higher up. The order is topmost first,
    // so the background is second.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1]->Object().Name(), "background");
}

// An element shrunk to nothing, as a pop-in starts, covers no point: it must not catch the finger
// anywhere on the screen, and it does again under it once grown.
TEST_F(UiTest, AnElementScaledToNothingCatchesNoFinger) {
    AddImage("background", {540.0f, 960.0f}, {1080.0f, 1920.0f});
    auto& badge = AddImage("badge", {200.0f, 200.0f}, {100.0f, 100.0f});
    const Vector2 onBadge{100.0f, 100.0f};
    const Vector2 middle{270.0f, 480.0f};
    // One collapsed axis is enough to leave no area, so a zero width alone is tried as well as a
    // zero scale on each axis.
    for (const Vector3 shrunk : {Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 1.0f, 1.0f}}) {
        badge.GetTransform().SetLocalScale(shrunk);
        // The middle is far from the badge at screen (100, 100); it would fail if a collapsed
        // rectangle matched any point at all.
        EXPECT_EQ(HitName(middle), "background");
        EXPECT_EQ(HitName(onBadge), "background");
    }
    badge.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    EXPECT_EQ(HitName(onBadge), "badge");
    EXPECT_EQ(HitName(middle), "background");
}

// The kept list is built once for a UI that stands, however often the finger comes and whatever
// the world does around it; a change of the UI's tree builds it again, once.
TEST_F(UiTest, RaycasterKeepsItsListWhileTheUiStands) {
    const Vector2 middle{270.0f, 480.0f};
    AddImage("background", {540.0f, 960.0f}, {1080.0f, 1920.0f});
    auto& button = AddImage("button", {540.0f, 960.0f}, {200.0f, 100.0f});
    SceneObject& enemy = runtime_.CreateObject("enemy");
    enemy.AddComponent<engine::SpriteRenderer>();
    SceneObject& part = runtime_.CreateObject("part", &enemy);

    EXPECT_EQ(HitName(middle), "button");
    // Read after the first raycast, so that the initial build is already counted and the checks
    // below measure only what comes later.
    const int builds = kept_.Builds();
    for (int i = 0; i < 3; ++i) {
        enemy.SetActive(i % 2 == 0);
        // Hierarchy and activity change on each pass, but among objects outside any canvas, which
        // must not make the kept list stale.
        part.SetParent(i % 2 == 0 ? nullptr : &enemy);
        runtime_.Step(1.0f / 60.0f);
        EXPECT_EQ(HitName(middle), "button");
    }
    // Disabling a graphic or moving its rectangle has to show in the next hit without a rebuild,
    // so such state is read at raycast time and not stored with the list.
    button.enabled = false;
    EXPECT_EQ(HitName(middle), "background");
    button.enabled = true;
    button.GetRectTransform()->SetAnchoredPosition({100.0f, 100.0f});
    EXPECT_EQ(HitName(middle), "background");
    EXPECT_EQ(kept_.Builds(), builds) << "nothing of the UI's tree or order changed";

    // After its move the button covers screen (50, 50), so hitting the background there proves
    // that the deactivation was seen. The second raycast has to reuse the list that the first one
    // rebuilt.
    button.Object().SetActive(false);
    EXPECT_EQ(HitName({50.0f, 50.0f}), "background");
    EXPECT_EQ(HitName({50.0f, 50.0f}), "background");
    EXPECT_EQ(kept_.Builds(), builds + 1);
}

}  // namespace
