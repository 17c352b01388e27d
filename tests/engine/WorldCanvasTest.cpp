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
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Canvas;
using engine::DrawItem;
using engine::SceneObject;
using engine::Vector3;

// A label that belongs to a world object: a world-space canvas with a text on the object
// itself, scaled to 1/100 world unit per canvas unit, as a tower's tier number is built.
struct WorldLabel {
    SceneObject* object;
    Canvas* canvas;
    engine::Text* text;
};

class WorldCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& eye = runtime_.CreateObject("camera");
        eye.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
        auto& camera = eye.AddComponent<engine::Camera>();
        camera.SetPixelSize(540, 960);
        camera.SetOrthographicSize(10.0f * 960.0f / 540.0f * 0.5f);
    }

    WorldLabel AddLabel(SceneObject& parent, Vector3 localPosition) {
        SceneObject& object = runtime_.CreateObject("label", &parent);
        object.GetTransform().SetLocalPosition(localPosition);
        object.GetTransform().SetLocalScale({0.01f, 0.01f, 1.0f});
        auto& canvas = object.AddComponent<Canvas>();
        canvas.worldSpace = true;
        canvas.SetSize({60.0f, 60.0f});
        object.AddComponent<engine::RectTransform>().SetSize({60.0f, 60.0f});
        auto& text = object.AddComponent<engine::Text>();
        text.text = "7";
        text.fontSize = 40.0f;
        return {&object, &canvas, &text};
    }

    engine::SpriteRenderer& AddSprite(SceneObject& object, int order) {
        engine::Sprite sprite;
        sprite.name = "body";
        sprite.pixelSize = {100.0f, 100.0f};
        auto& renderer = object.AddComponent<engine::SpriteRenderer>(sprite);
        renderer.sortingOrder = order;
        return renderer;
    }

    std::vector<const DrawItem*> Build() {
        list_.Build(runtime_);
        std::vector<const DrawItem*> items;
        for (const DrawItem& item : list_.Items()) {
            items.push_back(&item);
        }
        return items;
    }

    static int IndexOf(const std::vector<const DrawItem*>& items, DrawItem::Kind kind) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i]->kind == kind) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    engine::Runtime runtime_;
    engine::DrawList list_;
};

TEST_F(WorldCanvasTest, StaysWithItsObjectAndDrawsItsTextThere) {
    SceneObject& tower = runtime_.CreateObject("tower");
    tower.GetTransform().SetLocalPosition({2.0f, -3.0f, 0.0f});
    WorldLabel label = AddLabel(tower, {0.5f, 0.25f, 0.0f});

    label.canvas->Refresh();
    runtime_.Step(1.0f / 60);
    auto items = Build();

    // A screen canvas would have moved to the camera's corner and taken the screen's size.
    EXPECT_EQ(label.object->GetTransform().Position(), (Vector3{2.5f, -2.75f, 0.0f}));
    EXPECT_EQ(label.canvas->Size(), (engine::Vector2{60.0f, 60.0f}));
    int text = IndexOf(items, DrawItem::Kind::Text);
    ASSERT_GE(text, 0);
    EXPECT_EQ(items[text]->text, label.text);
    EXPECT_NEAR(items[text]->position.x, 2.5f, 1e-5f);
    EXPECT_NEAR(items[text]->position.y, -2.75f, 1e-5f);
    EXPECT_NEAR(items[text]->size.x, 0.6f, 1e-5f);
    EXPECT_NEAR(items[text]->fontSize, 0.4f, 1e-5f);
}

TEST_F(WorldCanvasTest, SortsInsideTheDrawingGroupOfItsObject) {
    // Two towers overlapping: the one drawn on top must cover the other's number too.
    SceneObject& lower = runtime_.CreateObject("lower");
    lower.AddComponent<engine::SortingGroup>().sortingOrder = 0;
    AddSprite(lower, 0);
    AddLabel(lower, {}).canvas->sortingOrder = 5;
    SceneObject& upper = runtime_.CreateObject("upper");
    upper.AddComponent<engine::SortingGroup>().sortingOrder = 1;
    engine::SpriteRenderer& upperBody = AddSprite(upper, 0);

    auto items = Build();

    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1]->kind, DrawItem::Kind::Text);
    EXPECT_EQ(items[2]->source, &upperBody);
}

TEST_F(WorldCanvasTest, BelowAScreenCanvasItKeepsItsOwnPlaceInTheOrder) {
    auto& screen = runtime_.CreateObject("hud").AddComponent<Canvas>();
    screen.sortingOrder = 10;
    std::vector<const engine::Text*> hudTexts;
    auto addHudText = [&](const char* name) -> SceneObject& {
        SceneObject& element = runtime_.CreateObject(name, &screen.Object());
        element.AddComponent<engine::RectTransform>();
        auto& text = element.AddComponent<engine::Text>();
        text.text = name;
        hudTexts.push_back(&text);
        return element;
    };
    addHudText("money");
    addHudText("wave");
    SceneObject& slot = addHudText("panel slot");
    SceneObject& tower = runtime_.CreateObject("tower", &slot);
    tower.AddComponent<engine::SortingGroup>().sortingOrder = 20;
    AddSprite(tower, 0);
    WorldLabel label = AddLabel(tower, {});
    label.canvas->sortingOrder = 1;
    addHudText("after");

    auto items = Build();

    // The HUD's own texts stay in tree order, also those after the tower; the tower and its
    // number draw above the HUD, the number above the body.
    ASSERT_EQ(items.size(), 6u);
    for (size_t i = 0; i < hudTexts.size(); ++i) {
        EXPECT_EQ(items[i]->text, hudTexts[i]) << i;
    }
    EXPECT_EQ(items[4]->kind, DrawItem::Kind::Sprite);
    EXPECT_EQ(items[5]->text, label.text);
}

}  // namespace

// A sorting canvas inside a screen canvas (the game's views inside its interface) draws at its
// own layer: above a sprite that the outer canvas stays under, and placed by the outer canvas.
TEST_F(WorldCanvasTest, ASortingCanvasInsideAScreenCanvasDrawsAtItsOwnLayer) {
    SceneObject& outerObject = runtime_.CreateObject("interface");
    outerObject.AddComponent<Canvas>();
    SceneObject& panel = runtime_.CreateObject("panel", &outerObject);
    panel.AddComponent<engine::RectTransform>().SetSize({100.0f, 100.0f});
    panel.AddComponent<engine::Text>().text = "panel";
    SceneObject& viewsObject = runtime_.CreateObject("views", &outerObject);
    viewsObject.AddComponent<engine::RectTransform>().SetSize({100.0f, 100.0f});
    auto& views = viewsObject.AddComponent<Canvas>();
    views.overrideSorting = true;
    views.sortingLayer = 2;
    auto& viewText = viewsObject.AddComponent<engine::Text>();
    viewText.text = "view";
    SceneObject& tower = runtime_.CreateObject("tower");
    AddSprite(tower, 0).sortingLayer = 1;
    runtime_.Step(1.0f / 60);
    const Vector3 before = viewsObject.GetTransform().Position();

    auto items = Build();

    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->kind, DrawItem::Kind::Text);
    EXPECT_EQ(items[1]->kind, DrawItem::Kind::Sprite);
    EXPECT_EQ(items[2]->text, &viewText);
    // Building the list left the inner canvas where the outer one placed it.
    EXPECT_EQ(viewsObject.GetTransform().Position(), before);
}
