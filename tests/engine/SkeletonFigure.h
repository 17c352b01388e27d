// The small skeleton that the skeletal runtime's tests pose and draw, with its sprites.
// Shared by SkeletonTest.cpp and SkeletonAnimationTest.cpp.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/ContentReader.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton::test {

// A body with an arm (whose hand picture is pinned at its left edge), eyes that blink, and a
// red skin that only replaces the body.
inline constexpr const char* kFigure = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "position": [1, 0]}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hand", "bone": "arm", "attachment": "hand", "color": "#FFFFFF80"},
    {"name": "eyes", "bone": "root", "attachment": "open"}
  ],
  "skins": [
    {"name": "default", "attachments": [
      {"slot": "body", "name": "body", "sprite": "body"},
      {"slot": "hand", "name": "hand", "sprite": "hand"},
      {"slot": "eyes", "name": "open", "sprite": "eyes/open", "position": [0, 0.5]},
      {"slot": "eyes", "name": "closed", "sprite": "eyes/closed", "position": [0, 0.5]}
    ]},
    {"name": "red", "attachments": [
      {"slot": "body", "name": "body", "sprite": "body_red"}
    ]}
  ],
  "animations": [
    {"name": "turn", "bones": [{"bone": "arm", "rotate": [
      {"time": 0, "value": 170}, {"time": 1, "value": -170}]}]},
    {"name": "wave", "duration": 1, "bones": [{"bone": "arm", "rotate": [
      {"time": 0, "value": 0}, {"time": 1, "value": 90}]}]},
    {"name": "lift", "bones": [{"bone": "arm", "translate": [
      {"time": 0, "value": [0, 0]}, {"time": 1, "value": [0, 2]}]}]},
    {"name": "step", "duration": 0.5, "bones": [{"bone": "arm", "rotate": [
      {"time": 0, "value": 10, "curve": "stepped"}, {"time": 0.4, "value": 30}]}]},
    {"name": "blink", "duration": 0.5, "slots": [{"slot": "eyes",
      "attachment": [{"time": 0, "name": "closed"}, {"time": 0.25, "name": ""}],
      "color": [{"time": 0, "value": "#FFFFFF"}, {"time": 0.5, "value": "#FFFFFF00"}]}]}
  ]
})";

inline engine::Sprite MakeSprite(std::string name, engine::Vector2 pixels, engine::Vector2 pivot) {
    engine::Sprite sprite;
    sprite.name = std::move(name);
    sprite.pixelSize = pixels;
    sprite.pivot = pivot;
    return sprite;
}

inline engine::SpriteCatalog FigureSprites() {
    engine::SpriteCatalog catalog;
    catalog.Add(MakeSprite("body", {108, 216}, {0.5f, 0.5f}));
    catalog.Add(MakeSprite("body_red", {108, 216}, {0.5f, 0.5f}));
    // Two units wide, pinned at its left edge: its centre lies one unit out along the arm.
    catalog.Add(MakeSprite("hand", {216, 108}, {0.0f, 0.5f}));
    catalog.Add(MakeSprite("eyes/open", {54, 54}, {0.5f, 0.5f}));
    catalog.Add(MakeSprite("eyes/closed", {54, 54}, {0.5f, 0.5f}));
    return catalog;
}

inline std::shared_ptr<const SkeletonData> LoadFigure() {
    engine::ContentReader reader = engine::ContentReader::FromText(kFigure, "figure.json");
    SkeletonData data = SkeletonData::Read(reader.Root(), "figure", FigureSprites());
    EXPECT_TRUE(reader.Ok()) << reader.Error();
    return std::make_shared<const SkeletonData>(std::move(data));
}

}  // namespace engine::skeleton::test
