/*
 * Tests the way from board data to scene: rounding the corners of a road, reading a layout from
 * JSON, and building the objects for the board and HUD. The reading tests fill the holes of a
 * small JSON template and pass the text to BoardLayout::Read, so each case changes just the part
 * it is about. The building tests use RealBoardFixture, which loads the layout and sprites from
 * the content folder, runs BoardBuilder once, and keeps the layout for comparison with the scene.
 * Each test makes its own data, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/content/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/path/PolylinePath.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Scene/BoardBuilder.h"
#include "game/Scene/BoardLayout.h"

namespace {

using engine::Vector2;

// Sums straight segments, so a rounded corner measures slightly less than its true arc.
float PolylineLength(const std::vector<Vector2>& points) {
    return engine::PolylinePath(points).Length();
}

// With radius 1 at (4, 0), the legs are cut one unit before and after the corner, at (3, 0) and
// (4, 1), which puts the centre of the arc at (3, 1).
TEST(PathBoardTest, RoundedCornerIsAnArcOfTheRadiusBetweenTheStraightLegs) {
    const std::vector<Vector2> corner{{0, 0}, {4, 0}, {4, 4}};
    const std::vector<Vector2> points = BoardLayout::RoundCorners(corner, 1.0f);
    // Guards the indexing below, and makes sure there are enough inner points for the loops to
    // test a real arc.
    ASSERT_GT(points.size(), 5u);
    EXPECT_EQ(points.front(), corner.front());
    EXPECT_EQ(points.back(), corner.back());
    // Between the legs every point lies on the circle about (3, 1); the turn is spread evenly.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        // The first and last points are left out because they are the far ends of the legs, not
        // part of the arc.
        EXPECT_NEAR(Vector2::Distance(points[i], {3, 1}), 1.0f, 1e-5f) << i;
    }
    // Together with the distance check this pins where the straight legs stop: the first at x = 3,
    // the last one starting at y = 1.
    EXPECT_NEAR(points[1].x, 3.0f, 1e-5f);
    EXPECT_NEAR(points[points.size() - 2].y, 1.0f, 1e-5f);
    for (size_t i = 2; i < points.size(); ++i) {
        // Directions into and out of points[i - 1]. Both have unit length, so their dot product is
        // the cosine of the turn there.
        const Vector2 a = (points[i - 1] - points[i - 2]).Normalized();
        const Vector2 b = (points[i] - points[i - 1]).Normalized();
        // A greater cosine means a smaller angle, so no single point may turn by 10.5 degrees or
        // more. The 90 degree corner must therefore be spread over at least nine points.
        EXPECT_GT(Vector2::Dot(a, b), std::cos(10.5f * std::numbers::pi_v<float> / 180.0f)) << i;
    }
    // Two legs of 3 and a quarter circle, less the little that chords cut off.
    const float expected = 6.0f + std::numbers::pi_v<float> * 0.5f;
    // The expected length is about 7.571, which leaves a tolerance of about 0.015 for the chords.
    EXPECT_NEAR(PolylineLength(points), expected, expected * 0.002f);
}

// A right-angled corner of radius r uses up r of each leg. Radius 5 cannot fit legs of length 1,
// and the middle leg has to be shared by two corners.
TEST(PathBoardTest, TooLargeARadiusShrinksToFitBothCornersOfAShortLeg) {
    const std::vector<Vector2> zigzag{{0, 0}, {1, 0}, {1, 1}, {2, 1}};
    const std::vector<Vector2> points = BoardLayout::RoundCorners(zigzag, 5.0f);
    // The bounds are the box around the zigzag itself; a cut longer than its leg could throw
    // points outside it.
    for (const Vector2& p : points) {
        EXPECT_GE(p.x, -1e-5f);
        EXPECT_LE(p.x, 2.0f + 1e-5f);
        EXPECT_GE(p.y, -1e-5f);
        EXPECT_LE(p.y, 1.0f + 1e-5f);
    }
    // The walk never doubles back along x.
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_GE(points[i].x, points[i - 1].x - 1e-5f) << i;
    }
    // The zigzag is 3 long. A shorter result shows that the corners were still rounded with a
    // smaller radius, not just left sharp.
    EXPECT_LT(PolylineLength(points), PolylineLength(zigzag));
}

// Three inputs with no arc to draw: a middle point on a straight line, a full reversal, and a
// radius of zero. The vectors are compared exactly, so even an added or dropped point fails.
TEST(PathBoardTest, StraightRunsAndDoublingBackKeepTheirPoints) {
    const std::vector<Vector2> straight{{0, 0}, {1, 0}, {3, 0}};
    EXPECT_EQ(BoardLayout::RoundCorners(straight, 1.0f), straight);
    const std::vector<Vector2> back{{0, 0}, {2, 0}, {1, 0}};
    EXPECT_EQ(BoardLayout::RoundCorners(back, 1.0f), back);
    const std::vector<Vector2> corner{{0, 0}, {2, 0}, {2, 2}};
    EXPECT_EQ(BoardLayout::RoundCorners(corner, 0.0f), corner);
}

// A small valid layout with one `{SLOTS}` and one `{SEQUENCE}` hole for the cases to fill.
const char* kLayoutTemplate = R"({
  "road": {"width": 1, "cornerRadius": 0.5, "points": {POINTS}},
  "markers": {"spawnPoint": [0, 0], "losePoint": [0, 1], "dropStartPoint": [0, 0],
              "dropEndPoint": [0, 1], "dropOnboardingPoint": [0, 0], "popupPoint": [0, 0]},
  "groundSlots": {SLOTS},
  "unlockSequence": {SEQUENCE},
  "hud": {
    "topBand": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "position": [0, 0], "size": [0, 150]},
    "moneyCounter": {"anchor": [0, 1], "position": [200, -76], "size": [310, 92]},
    "waveIndicator": {"anchor": [0.5, 1], "position": [0, -76], "size": [400, 100]},
    "settingsButton": {"anchor": [1, 1], "position": [-84, -76], "size": [112, 112]}
  },
  "panel": {
    "frame": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "position": [0, 0], "size": [0, 400]},
    "slots": [{"anchor": [0, 0], "position": [140, 300], "size": [160, 160], "state": "Free"}],
    "buyButton": {"anchor": [0, 0], "position": [540, 112], "size": [470, 150]},
    "bin": {"anchor": [0, 0], "position": [112, 112], "size": [140, 140]},
    "tutorialButton": {"anchor": [0, 0], "position": [968, 112], "size": [124, 124]}
  },
  "decorations": []
})";

// Fills the first match only. If the hole is absent, find returns npos and replace throws
// std::out_of_range, so a misspelt hole cannot go unnoticed.
std::string Replace(std::string text, const std::string& hole, const std::string& with) {
    return text.replace(text.find(hole), hole.size(), with);
}

engine::Result<BoardLayout> ReadLayout(const std::string& points, const std::string& slots,
                                       const std::string& sequence) {
    std::string text = Replace(kLayoutTemplate, "{POINTS}", points);
    text = Replace(text, "{SLOTS}", slots);
    text = Replace(text, "{SEQUENCE}", sequence);
    // The name given here is the prefix that the expected error messages start with.
    return BoardLayout::Read(engine::ContentReader::FromText(text, "board.json"));
}

// Two points are the fewest a road may have.
const char* kTwoPoints = R"([{"x": 0, "y": 0}, {"x": 0, "y": 5}])";
// Slot 1 is the only Hidden one, which makes it the only slot an unlock sequence may name here.
const char* kThreeSlots =
    R"([{"position": [1, 1], "state": "Free"}, {"position": [2, 1], "state": "Hidden"},
        {"position": [3, 1], "state": "Locked"}])";

TEST(PathBoardTest, ReadsSlotStatesAndTheUnlockSequence) {
    auto layout = ReadLayout(kTwoPoints, kThreeSlots, "[1]");
    ASSERT_TRUE(layout.Ok()) << layout.Error();
    using S = BoardLayout::SlotStart;
    ASSERT_EQ(layout.Value().groundSlots.size(), 3u);
    EXPECT_EQ(layout.Value().groundSlots[0].start, S::Free);
    EXPECT_EQ(layout.Value().groundSlots[1].start, S::Hidden);
    EXPECT_EQ(layout.Value().groundSlots[2].start, S::Locked);
    // Numbered as the slot states are, which the slot code stores.
    EXPECT_EQ(static_cast<int>(S::Hidden), 0);
    EXPECT_EQ(static_cast<int>(S::Locked), 1);
    EXPECT_EQ(static_cast<int>(S::Free), 2);
    EXPECT_EQ(layout.Value().unlockSequence, std::vector<int>{1});
    EXPECT_EQ(layout.Value().panelSlots.size(), 1u);
}

// Each case breaks one rule and keeps the rest of the layout valid, so the message can only come
// from that rule.
TEST(PathBoardTest, RefusesBoardsTheGameCouldNotPlayWithOneLine) {
    struct Case {
        const char* points;
        const char* slots;
        const char* sequence;
        const char* error;
    };
    // Indexes count from zero, so with three slots 3 is just past the end. The fraction 1.5 gets
    // the same message, and slot 2 exists but starts Locked.
    const Case cases[] = {
        {R"([{"x": 0, "y": 0}])", kThreeSlots, "[]",
         "board.json: road.points must have between 2 and 1000 entries, got 1"},
        {kTwoPoints, R"([{"position": [1, 1], "state": "Open"}])", "[]",
         "board.json: groundSlots[0].state must be \"Hidden\", \"Locked\" or \"Free\", got "
         "\"Open\""},
        {kTwoPoints, kThreeSlots, "[3]", "board.json: unlockSequence names no ground slot"},
        {kTwoPoints, kThreeSlots, "[1.5]", "board.json: unlockSequence names no ground slot"},
        {kTwoPoints, kThreeSlots, "[1, 1]", "board.json: unlockSequence names ground slot 1 twice"},
        {kTwoPoints, kThreeSlots, "[2]",
         "board.json: unlockSequence names ground slot 2, which does not start Hidden"},
    };
    for (const Case& c : cases) {
        auto layout = ReadLayout(c.points, c.slots, c.sequence);
        ASSERT_FALSE(layout.Ok()) << c.error;
        // rfind with position 0 can match only at the very start, so this is a prefix test: the
        // message may go on after the expected text.
        EXPECT_EQ(layout.Error().rfind(c.error, 0), 0u) << layout.Error();
        EXPECT_EQ(layout.Error().find('\n'), std::string::npos);
    }
}

// The real board, as the game builds it.
struct RealBoardFixture {
    // Lines are still collected with the echo off; a test below reads them to see whether the
    // build logged anything.
    engine::Runtime runtime{{.echoLog = false}};
    BoardLayout layout;
    engine::SpriteCatalog sprites;
    // Both objects are created through the runtime; the fixture only points at them and never
    // deletes them.
    engine::SceneObject* board = nullptr;
    engine::SceneObject* hud = nullptr;

    // ASSERT macros return from the function and cannot be used in a constructor, so failures here
    // are recorded with EXPECT and construction carries on, with an empty layout if loading
    // failed.
    RealBoardFixture() {
        auto loaded = BoardLayout::Load(TIERFALL_CONTENT_DIR "/scene/board.json");
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        if (loaded.Ok()) {
            layout = loaded.Value();
        }
        std::string error;
        EXPECT_TRUE(sprites.LoadFolder(TIERFALL_CONTENT_DIR "/sprites", &error)) << error;
        board = &runtime.CreateObject("Board");
        engine::SceneObject& canvas = runtime.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        hud = &runtime.CreateObject("HUD", &canvas);
        auto& rect = hud->AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with no extra size stretch the HUD over its whole parent,
        // which gives the places inside it a real area to be laid out in.
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        BoardBuilder(layout, sprites).Build(*board, *hud);
    }
};

TEST(PathBoardTest, BuildsSlotsInTheirStartLooksAndTheNamedHudPlaces) {
    RealBoardFixture f;
    // The streamed text is evaluated only when the check fails, and then the log has a line, so
    // front() is never called on an empty log.
    EXPECT_TRUE(f.runtime.GetLog().Lines().empty()) << f.runtime.GetLog().Lines().front().text;

    engine::SceneObject* groundSlots = f.board->Find("Ground Slots");
    ASSERT_NE(groundSlots, nullptr);
    ASSERT_EQ(groundSlots->Children().size(), f.layout.groundSlots.size());
    for (size_t i = 0; i < f.layout.groundSlots.size(); ++i) {
        const engine::SceneObject& slot = *groundSlots->Children()[i];
        const BoardLayout::SlotStart start = f.layout.groundSlots[i].start;
        SCOPED_TRACE(slot.Name());
        EXPECT_EQ(slot.GetTransform().Position().XY(), f.layout.groundSlots[i].position);
        // Hidden switches the whole slot off but leaves its plot child on, so activating the slot
        // is enough to show the plot. Locked shows the plot, Free shows the pad.
        EXPECT_EQ(slot.ActiveSelf(), start != BoardLayout::SlotStart::Hidden);
        // First child the usable pad, second the plot for sale.
        ASSERT_EQ(slot.Children().size(), 2u);
        EXPECT_EQ(slot.Children()[0]->ActiveSelf(), start == BoardLayout::SlotStart::Free);
        EXPECT_EQ(slot.Children()[1]->ActiveSelf(), start != BoardLayout::SlotStart::Free);
    }

    engine::SceneObject* panelSlots = f.hud->Find("Panel Slots");
    ASSERT_NE(panelSlots, nullptr);
    ASSERT_EQ(panelSlots->Children().size(), f.layout.panelSlots.size());
    const engine::Rect panel =
        f.hud->Find("Panel")->GetComponent<engine::RectTransform>()->WorldRect();
    // Starts left of any expected centre, so the first slot passes; after that each centre must
    // lie strictly to the right of the one before.
    float previousX = -100.0f;
    for (const engine::SceneObject* slot : panelSlots->Children()) {
        const engine::Vector3 centre = slot->GetComponent<engine::RectTransform>()->WorldCenter();
        EXPECT_TRUE(panel.Contains(centre.XY())) << slot->Name();
        EXPECT_GT(centre.x, previousX);
        previousX = centre.x;
    }
    for (const char* name : {"Top Band", "Money Counter", "Wave Indicator", "Settings Button",
                             "Buy Button", "Bin", "Tutorial Button"}) {
        const engine::SceneObject* place = f.hud->Find(name);
        ASSERT_NE(place, nullptr) << name;
        EXPECT_TRUE(place->GetComponent<engine::Image>()->sprite.has_value()) << name;
    }
}

TEST(PathBoardTest, RoadAndItsEndsSitOnThePath) {
    RealBoardFixture f;
    const engine::PolylinePath path(f.layout.pathPoints);
    const engine::SceneObject* cave = f.board->Find("Spawn Cave");
    const engine::SceneObject* gate = f.board->Find("Castle Gate");
    const engine::SceneObject* line = f.board->Find("Lose Line");
    ASSERT_NE(cave, nullptr);
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(cave->GetTransform().Position().XY(), f.layout.spawnPoint);
    EXPECT_LT(Vector2::Distance(gate->GetTransform().Position().XY(), f.layout.pathPoints.back()),
              1e-5f);
    const Vector2 lineAt = line->GetTransform().Position().XY();
    // A point is on the path when the closest path point is the point itself, within rounding.
    EXPECT_LT(Vector2::Distance(path.ClosestPoint(lineAt), lineAt), 1e-4f);
    // The narrowest band covers the whole centre line, bends included, without a gap.
    const engine::SceneObject* band = f.board->Find("Highlight");
    ASSERT_NE(band, nullptr);
    ASSERT_FALSE(band->Children().empty());
    // Samples the centre line every 0.05 units; one piece covering the sample is enough.
    for (float d = 0.0f; d <= path.Length(); d += 0.05f) {
        const Vector2 point = path.PointAt(d);
        bool covered = false;
        for (const engine::SceneObject* piece : band->Children()) {
            const auto* renderer = piece->GetComponent<engine::SpriteRenderer>();
            ASSERT_NE(renderer, nullptr);
            EXPECT_LT(renderer->sortingOrder, 0);
            // Moving the sample into the piece's own space undoes its rotation, so a piece turned
            // along a bend can be tested as a plain upright box around its centre.
            const Vector2 local = piece->GetTransform().InverseTransformPoint(point).XY();
            const Vector2 half = renderer->sprite->WorldSize() * 0.5f;
            covered = covered || (std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y);
        }
        EXPECT_TRUE(covered) << "uncovered at distance " << d;
    }
}

}  // namespace
