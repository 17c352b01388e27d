/*
 * Checks how sprites are collected into a sorted draw list, and how sprites and sorting layers are
 * looked up. The fixture's tests add renderers to objects in a runtime, build a DrawList from it
 * and compare its items, often just as object names in draw order. The remaining tests need no
 * runtime: they parse SVG headers, load a folder of files written to a temporary place and find
 * layers by name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayerRegistry.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"

namespace {

using engine::DrawList;
using engine::SceneObject;
using engine::Sprite;
using engine::SpriteRenderer;

// At the default size a sprite is one world unit wide and high, which keeps expected sizes equal
// to the scale.
Sprite Square(float pixels = 108.0f) {
    Sprite sprite;
    sprite.name = "square";
    sprite.pixelSize = {pixels, pixels};
    return sprite;
}

class RenderTest : public ::testing::Test {
protected:
    SpriteRenderer& AddSprite(const std::string& name, int layer, int order, float z = 0.0f,
                              SceneObject* parent = nullptr) {
        SceneObject& object = runtime_.CreateObject(name, parent);
        object.GetTransform().SetLocalPosition({0.0f, 0.0f, z});
        auto& renderer = object.AddComponent<SpriteRenderer>(Square());
        renderer.sortingLayer = layer;
        renderer.sortingOrder = order;
        return renderer;
    }

    // Builds a new list on each call, so a test can change the scene and ask again.
    std::vector<std::string> DrawnNames() {
        DrawList list;
        list.Build(runtime_);
        std::vector<std::string> names;
        for (const auto& item : list.Items()) {
            names.push_back(item.source->Object().Name());
        }
        return names;
    }

    engine::Runtime runtime_{{.echoLog = false}};
};

TEST_F(RenderTest, SortsByLayerThenOrderThenDepthThenCreation) {
    // Created first and given order -100, yet it draws last, since the layer outranks the order.
    // Within layer 1 and order 0, larger z draws earlier, so 5 comes before 0 and -5, and equal
    // keys fall back to creation order.
    AddSprite("front layer", 2, -100);
    AddSprite("high order", 1, 5);
    AddSprite("far", 1, 0, 5.0f);
    AddSprite("near", 1, 0, -5.0f);
    AddSprite("first made", 1, 0);
    AddSprite("second made", 1, 0);
    AddSprite("back layer", 0, 100);
    EXPECT_EQ(DrawnNames(),
              (std::vector<std::string>{"back layer", "far", "first made", "second made", "near",
                                        "high order", "front layer"}));
}

TEST_F(RenderTest, SortingGroupDrawsItsSubtreeAsOneUnit) {
    // The tower's parts sort among themselves; other sprites sort against the group's key.
    SceneObject& tower = runtime_.CreateObject("tower");
    auto& group = tower.AddComponent<engine::SortingGroup>();
    // The group stands at 1 among outside sprites, between road at 0 and bullet at 2, so barrel's
    // 50 and plate's -50 count only inside the tower.
    group.sortingOrder = 1;
    AddSprite("barrel", 0, 50, 0.0f, &tower);
    AddSprite("plate", 0, -50, 0.0f, &tower);
    SceneObject& badgeHolder = runtime_.CreateObject("badge holder", &tower);
    // A nested group competes inside its parent group with its own 100, so badge draws after
    // barrel despite its -1000.
    badgeHolder.AddComponent<engine::SortingGroup>().sortingOrder = 100;
    AddSprite("badge", 0, -1000, 0.0f, &badgeHolder);
    AddSprite("road", 0, 0);
    AddSprite("bullet", 0, 2);
    EXPECT_EQ(DrawnNames(),
              (std::vector<std::string>{"road", "plate", "barrel", "badge", "bullet"}));

    // With the outer group off, its parts sort against the other sprites by their own orders: -50,
    // 0, 2, 50. The inner group still stands in for badge with 100.
    group.enabled = false;
    EXPECT_EQ(DrawnNames(),
              (std::vector<std::string>{"plate", "road", "bullet", "barrel", "badge"}));
}

TEST_F(RenderTest, LeavesOutWhatIsNotVisibleButKeepsTransparentOnes) {
    AddSprite("shown", 0, 0);
    AddSprite("inactive", 0, 0).Object().SetActive(false);
    SceneObject& hiddenParent = runtime_.CreateObject("hidden parent");
    hiddenParent.SetActive(false);
    AddSprite("under inactive", 0, 0, 0.0f, &hiddenParent);
    AddSprite("disabled", 0, 0).enabled = false;
    AddSprite("no sprite", 0, 0).sprite.reset();
    AddSprite("faded out", 0, 0).color.a = 0.0f;
    auto& dying = AddSprite("destroyed", 0, 0);
    dying.Object().Destroy();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"shown", "faded out"}));
}

TEST_F(RenderTest, ItemCarriesWorldPlacementSizeAndMirroring) {
    SceneObject& parent = runtime_.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    parent.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    parent.GetTransform().SetLocalRotation(engine::Quaternion::FromZDegrees(90.0f));
    auto& renderer = AddSprite("child", 0, 0, 0.0f, &parent);
    renderer.sprite->pivot = {0.5f, 0.0f};
    // Local (1, 0) is scaled by 2, turned by 90 degrees to (0, 2) and moved by (1, 2), giving (1,
    // 4). The size is 1.5 x 2 = 3 by 1 x 2 = 2, positive despite the mirroring.
    renderer.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    // A negative scale mirrors; together with flipX it cancels out.
    renderer.GetTransform().SetLocalScale({-1.5f, 1.0f, 1.0f});
    renderer.flipX = true;
    renderer.flipY = true;
    renderer.color = {1.0f, 0.5f, 0.25f, 0.5f};

    DrawList list;
    list.Build(runtime_);
    ASSERT_EQ(list.Items().size(), 1u);
    const auto& item = list.Items()[0];
    EXPECT_NEAR(item.position.x, 1.0f, 1e-4f);
    EXPECT_NEAR(item.position.y, 4.0f, 1e-4f);
    EXPECT_NEAR(item.size.x, 3.0f, 1e-4f);
    EXPECT_NEAR(item.size.y, 2.0f, 1e-4f);
    EXPECT_NEAR(item.rotation, 90.0f, 1e-3f);
    EXPECT_EQ(item.pivot, (engine::Vector2{0.5f, 0.0f}));
    EXPECT_FALSE(item.flipX);
    EXPECT_TRUE(item.flipY);
    EXPECT_EQ(item.color, renderer.color);
    EXPECT_EQ(item.sprite->name, "square");
}

TEST(SpriteCatalogTest, ReadsSizePivotAndBorderFromTheSvgHeader) {
    struct Case {
        const char* svg;
        engine::Vector2 size;
        engine::Vector2 pivot;
        engine::SpriteBorder border;
    };
    // The first header follows a comment that holds another svg tag with width 1, which must be
    // skipped. A viewBox supplies the size when width and height are absent, and border numbers
    // may be split by commas. The pivot defaults to the centre.
    const Case cases[] = {
        {R"(<?xml version="1.0"?><!-- <svg width="1" --><svg xmlns="http://www.w3.org/2000/svg" width="216" height="108px">)",
         {216.0f, 108.0f},
         {0.5f, 0.5f},
         {}},
        {"<svg viewBox='0 0 64 32'>", {64.0f, 32.0f}, {0.5f, 0.5f}, {}},
        {R"(<svg width="100" height="50" data-pivot="0.5 0" data-border="10, 12, 10, 12">)",
         {100.0f, 50.0f},
         {0.5f, 0.0f},
         {10.0f, 12.0f, 10.0f, 12.0f}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto sprite = engine::SpriteCatalog::ParseSvg("s", c.svg, &error);
        ASSERT_TRUE(sprite.has_value()) << c.svg << ": " << error;
        EXPECT_EQ(sprite->pixelSize, c.size) << c.svg;
        EXPECT_EQ(sprite->pivot, c.pivot) << c.svg;
        EXPECT_EQ(sprite->border, c.border) << c.svg;
        EXPECT_EQ(sprite->pixelsPerUnit, 108.0f);
    }
}

TEST(SpriteCatalogTest, RejectsHeadersWithoutAPixelSize) {
    // In order: no svg tag, a unit other than pixels, a zero width, no size, a viewBox of three
    // numbers, a border of three numbers and a pivot that is not numeric.
    const char* bad[] = {
        "<html></html>",
        R"(<svg width="10mm" height="10mm">)",
        R"(<svg width="0" height="10">)",
        R"(<svg>)",
        R"(<svg viewBox="0 0 10">)",
        R"(<svg width="10" height="10" data-border="1 2 3">)",
        R"(<svg width="10" height="10" data-pivot="a b">)",
    };
    for (const char* svg : bad) {
        std::string error;
        EXPECT_FALSE(engine::SpriteCatalog::ParseSvg("s", svg, &error).has_value()) << svg;
        EXPECT_FALSE(error.empty()) << svg;
    }
}

TEST(SpriteCatalogTest, NamesSpritesByPathBelowTheFolderAndNamesABadFile) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(::testing::TempDir()) / "sprite_catalog_test";
    // Clears what an interrupted earlier run may have left, as leftover files would change the
    // names found.
    fs::remove_all(root);
    fs::create_directories(root / "ui");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // folder is loaded.
    std::ofstream(root / "ui" / "panel.svg") << R"(<svg width="300" height="200"></svg>)";
    std::ofstream(root / "grass.svg") << R"(<svg width="1080" height="1920"></svg>)";
    std::ofstream(root / "notes.txt") << "not a sprite";

    engine::SpriteCatalog catalog;
    std::string error;
    ASSERT_TRUE(catalog.LoadFolder(root.string(), &error)) << error;
    EXPECT_EQ(catalog.Names(), (std::vector<std::string>{"grass", "ui/panel"}));
    ASSERT_NE(catalog.Find("ui/panel"), nullptr);
    EXPECT_NEAR(catalog.Find("ui/panel")->WorldSize().x, 300.0f / 108.0f, 1e-5f);
    EXPECT_EQ(catalog.Find("panel"), nullptr);

    // One header without a size makes the whole load fail, and the error has to name the file.
    std::ofstream(root / "ui" / "broken.svg") << "<svg>";
    engine::SpriteCatalog second;
    EXPECT_FALSE(second.LoadFolder(root.string(), &error));
    EXPECT_NE(error.find("broken.svg"), std::string::npos) << error;
    EXPECT_FALSE(second.LoadFolder((root / "missing").string(), &error));
    fs::remove_all(root);
}

TEST(SortingLayerRegistryTest, StartsWithDefaultAndFindsDefinedLayers) {
    engine::SortingLayerRegistry layers;
    EXPECT_EQ(layers.Find("Default"), 0);
    layers.Define("Towers", 3);
    // Defining a name again replaces its value and adds no entry: Default and Towers make 2.
    layers.Define("Towers", 4);
    EXPECT_EQ(layers.Find("Towers"), 4);
    EXPECT_EQ(layers.Find("towers"), std::nullopt);
    EXPECT_EQ(layers.Count(), 2u);
}

}  // namespace
