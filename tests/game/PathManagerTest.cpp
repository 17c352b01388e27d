/*
 * Checks how a path manager turns a board's path points and marker positions into distances along
 * the path. Two tests build the board from the content folder through a fixture; the third lays
 * out a two-point path by hand. Results are read through static members of PathManager and
 * EnemyMovement, so they are shared state: Initialize() fills them, and they read zero again once
 * the fixture's runtime and session are gone. A test therefore has to keep its runtime alive while
 * it reads them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Scene/BoardBuilder.h"
#include "game/Scene/BoardLayout.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/PathManager.h"

namespace {

using engine::Vector2;

// Loaded on the first call and shared by the later ones. A failed load marks the calling test as
// failed and yields an empty layout, so callers still get a valid reference.
const BoardLayout& RealBoard() {
    static const BoardLayout layout = [] {
        auto loaded = BoardLayout::Load(TIERFALL_CONTENT_DIR "/scene/board.json");
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        return loaded.Ok() ? loaded.Value() : BoardLayout{};
    }();
    return layout;
}

const engine::SpriteCatalog& RealSprites() {
    static const engine::SpriteCatalog catalog = [] {
        engine::SpriteCatalog sprites;
        std::string error;
        EXPECT_TRUE(sprites.LoadFolder(TIERFALL_CONTENT_DIR "/sprites", &error)) << error;
        return sprites;
    }();
    return catalog;
}

// The real board built into a game, with its path manager initialized.
struct BoardFixture {
    // Declared first, so it is destroyed last. The two pointers below only refer to objects made
    // in this runtime and must not be used after it.
    engine::Runtime runtime{{.echoLog = false}};
    engine::SceneObject* board = nullptr;
    PathManager* manager = nullptr;

    BoardFixture() {
        // As in the game scene, the path's values are the session's.
        runtime.CreateObject("Game Session").AddComponent<GameSession>();
        board = &runtime.CreateObject("Board");
        engine::SceneObject& canvas = runtime.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& hud = runtime.CreateObject("HUD", &canvas);
        hud.AddComponent<engine::RectTransform>();
        BoardBuilder(RealBoard(), RealSprites()).Build(*board, hud);
        // Build() has to come first: the setup is looked up in the board object that it fills.
        manager = &runtime.CreateObject("PathManager")
                       .AddComponent<PathManager>(BoardBuilder::FindPathSetup(*board));
        manager->Initialize();
    }
};

TEST(PathManagerTest, TakesThePathFromTheBoardAndTheMarkersAsDistancesAlongIt) {
    BoardFixture f;
    const BoardLayout& layout = RealBoard();
    const engine::PolylinePath& path = PathManager::Path();
    EXPECT_EQ(path.Points(), layout.pathPoints);
    EXPECT_EQ(EnemyMovement::EndPointDistance, path.Length());
    // Missing markers are logged, as the last test shows, so an empty log also means that the
    // setup found its markers.
    EXPECT_TRUE(f.runtime.GetLog().Lines().empty());

    // The spawn lies on the first straight, the lose line on the last one: both distances are
    // measured from the path's ends without the corners in between.
    const Vector2 start = layout.pathPoints.front();
    const Vector2 end = layout.pathPoints.back();
    EXPECT_NEAR(PathManager::SpawnDistance(), Vector2::Distance(start, layout.spawnPoint), 1e-4f);
    EXPECT_NEAR(path.Length() - PathManager::LoseDistance(),
                Vector2::Distance(end, layout.losePoint), 1e-3f);

    // The player meets the places in this order along the road.
    EXPECT_LT(PathManager::SpawnDistance(), PathManager::DropStartDistance());
    EXPECT_LT(PathManager::DropStartDistance(), PathManager::DropOnboardingDistance());
    EXPECT_LT(PathManager::DropOnboardingDistance(), PathManager::DropEndDistance());
    EXPECT_LT(PathManager::DropEndDistance(), PathManager::LoseDistance());
    EXPECT_LT(PathManager::LoseDistance(), path.Length());

    // Every marker lies on the road, the popup point beside it, and PopupPoint on the path.
    const float halfRoad = layout.roadWidth * 0.5f;
    for (Vector2 marker : {layout.spawnPoint, layout.losePoint, layout.dropStartPoint,
                           layout.dropEndPoint, layout.dropOnboardingPoint}) {
        // A marker may stand off the path's centre line, so it is compared with its nearest path
        // point and allowed half the road's width.
        EXPECT_LT(Vector2::Distance(path.ClosestPoint(marker), marker), halfRoad)
            << marker.x << ", " << marker.y;
    }
    const Vector2 popup = PathManager::PopupPoint().XY();
    EXPECT_EQ(PathManager::PopupPoint().z, 0.0f);
    EXPECT_LT(Vector2::Distance(path.ClosestPoint(popup), popup), 1e-4f);
    EXPECT_LT(Vector2::Distance(popup, layout.popupPoint), 1.5f);
}

TEST(PathManagerTest, ThePathValuesGoWithTheGameSession) {
    {
        // The inner block ends the fixture's life, and with it the runtime and session, before the
        // zero checks that follow.
        BoardFixture f;
        EXPECT_GT(PathManager::Path().Length(), 0.0f);
        EXPECT_GT(PathManager::LoseDistance(), 0.0f);
    }
    EXPECT_EQ(PathManager::Path().Length(), 0.0f);
    EXPECT_EQ(PathManager::LoseDistance(), 0.0f);
    EXPECT_EQ(EnemyMovement::EndPointDistance, 0.0f);
}

// The path runs from (1, 1) to (5, 1). The lose marker at (4, 2) is one unit off it; its nearest
// path point is (4, 1), which gives a distance of 3. The unset spawn falls back to distance 0 and
// the unset popup to the first point, (1, 1).
TEST(PathManagerTest, MissingMarkersAreReportedAndStandAtThePathsStart) {
    engine::Runtime runtime{{.echoLog = false}};
    engine::SceneObject& path = runtime.CreateObject("Path");
    for (Vector2 point : {Vector2{1, 1}, Vector2{5, 1}}) {
        // The path's points are the children of the source object, and distances count from the
        // first one created.
        runtime.CreateObject("Point", &path).GetTransform().SetPosition(point);
    }
    engine::Transform& lose = runtime.CreateObject("Lose").GetTransform();
    lose.SetPosition(Vector2{4, 2});
    PathManager::Setup setup;
    setup.pathSource = &path;
    setup.losePoint = &lose;
    runtime.CreateObject("PathManager").AddComponent<PathManager>(setup).Initialize();

    EXPECT_FLOAT_EQ(PathManager::LoseDistance(), 3.0f);
    EXPECT_EQ(PathManager::SpawnDistance(), 0.0f);
    EXPECT_EQ(PathManager::PopupPoint().XY(), (Vector2{1, 1}));
    EXPECT_TRUE(runtime.GetLog().Contains("PathManager: no spawnPoint is set"));
    EXPECT_TRUE(runtime.GetLog().Contains("PathManager: no popupPoint is set"));
    // Only the absent markers are reported; the one that was set leaves no message.
    EXPECT_FALSE(runtime.GetLog().Contains("no losePoint"));
}

}  // namespace
