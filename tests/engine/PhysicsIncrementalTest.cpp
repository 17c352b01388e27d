#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CellRange.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SpatialGrid.h"
#include "engine/scene/SceneObject.h"

// The grid is kept up to date item by item as colliders move, and the physics world works a
// collider's shape out again only when what it is made from changed. Whatever got them to their
// state, they must answer exactly what the colliders as they stand give.

namespace {

using engine::CellRange;
using engine::Collider2D;
using engine::ContactFilter;
using engine::SceneObject;
using engine::SpatialGrid;
using engine::Vector2;
using engine::Vector3;

struct Placed {
    CellRange range;
    int layer = 0;
};

// What a gather must find: every item on a layer of the mask whose range meets the area.
std::vector<uint32_t> PlainGather(const std::vector<Placed>& items, const CellRange& area,
                                  uint32_t mask) {
    std::vector<uint32_t> found;
    for (uint32_t i = 0; i < items.size(); ++i) {
        const int layer = items[i].layer;
        if (layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0 && items[i].range.Meets(area)) {
            found.push_back(i);
        }
    }
    return found;
}

std::vector<uint32_t> SortedGather(SpatialGrid& grid, const CellRange& area, uint32_t mask) {
    std::vector<uint32_t> found;
    grid.Gather(area, found, mask);
    std::sort(found.begin(), found.end());
    return found;
}

// Single cells over the crowd (answered from the cells, the masked layers holding many items
// per cell) and wide areas (answered from the layers' item lists), under several masks.
void ExpectSameAnswers(SpatialGrid& grid, const std::vector<Placed>& items,
                       const std::string& what) {
    std::vector<CellRange> areas;
    for (int y = -12; y <= 12; ++y) {
        for (int x = -12; x <= 12; ++x) {
            areas.push_back({x, y, x, y});
        }
    }
    areas.push_back({-12, -12, 12, 12});
    areas.push_back({-3, -2, 4, 1});
    areas.push_back({-1000, 5, 1000, 5});
    for (uint32_t mask : {~0u, 1u << 0, 1u << 1, (1u << 1) | (1u << 2), 0u}) {
        for (const CellRange& area : areas) {
            ASSERT_EQ(SortedGather(grid, area, mask), PlainGather(items, area, mask))
                << what << ": area " << area.minX << "," << area.minY << ".." << area.maxX << ","
                << area.maxY << " mask " << mask;
        }
    }
}

TEST(PhysicsIncrementalGridTest, MovedItemsAreFoundWhereTheyEndedUp) {
    struct Case {
        const char* what;
        // The moving item's places, in turn, starting from nowhere.
        std::vector<Placed> moves;
    };
    const Case cases[] = {
        {"stays in its cell", {{{2, 2, 2, 2}, 0}, {{2, 2, 2, 2}, 0}}},
        {"into the next cell", {{{2, 2, 2, 2}, 0}, {{3, 2, 3, 2}, 0}}},
        {"across several cells", {{{2, 2, 2, 2}, 0}, {{-9, 7, -9, 7}, 0}}},
        {"grows over its neighbours and shrinks back",
         {{{2, 2, 2, 2}, 0}, {{1, 1, 3, 4}, 0}, {{3, 4, 3, 4}, 0}}},
        // 64 cells over the 64 buckets of a small grid: some of its cells share a bucket.
        {"over many cells sharing buckets", {{{0, 0, 0, 0}, 1}, {{-4, -4, 3, 3}, 1}}},
        {"too wide to bin and back",
         {{{2, 2, 2, 2}, 0}, {{-20, -20, 20, 20}, 0}, {{5, 5, 6, 6}, 0}}},
        {"taken out", {{{2, 2, 2, 2}, 0}, {{}, 0}}},
        {"taken out and put back", {{{2, 2, 2, 2}, 0}, {{}, 0}, {{2, 2, 2, 2}, 0}}},
        {"to another layer", {{{2, 2, 2, 2}, 0}, {{2, 2, 2, 2}, 2}}},
        {"to another layer and cell", {{{2, 2, 2, 2}, 1}, {{-1, 0, 0, 0}, 2}}},
        {"to no layer and back", {{{2, 2, 2, 2}, 0}, {{2, 2, 2, 2}, 40}, {{2, 2, 2, 2}, 1}}},
    };
    for (const Case& c : cases) {
        SpatialGrid grid;
        std::vector<Placed> items;
        // A crowd the mover passes through: on layers 0 and 1, several per cell.
        for (int i = 0; i < 120; ++i) {
            const int x = i % 11 - 5;
            const int y = (i / 11) % 7 - 3;
            items.push_back({{x, y, x + i % 2, y}, i % 3 == 0 ? 1 : 0});
            grid.Place(i, items.back().range, items.back().layer);
        }
        const uint32_t mover = static_cast<uint32_t>(items.size());
        items.emplace_back();
        for (const Placed& move : c.moves) {
            grid.Place(mover, move.range, move.layer);
            items[mover] = move;
        }
        ExpectSameAnswers(grid, items, c.what);
    }
}

// The buckets are resized as the binned cells outgrow them; the items already placed, the ones
// moved meanwhile and those placed after must all be found.
TEST(PhysicsIncrementalGridTest, GrowingCrowdsAndClearingKeepEveryItemFindable) {
    SpatialGrid grid;
    std::vector<Placed> items;
    for (int i = 0; i < 400; ++i) {
        const int x = (i * 7) % 23 - 11;
        const int y = (i * 5) % 19 - 9;
        items.push_back({{x, y, x + i % 3, y + i % 2}, i % 3});
        grid.Place(i, items.back().range, items.back().layer);
        // Every tenth item so far steps aside as the crowd grows.
        if (i % 10 == 9) {
            Placed& earlier = items[static_cast<size_t>(i / 2)];
            earlier.range = {earlier.range.minX + 1, earlier.range.minY, earlier.range.maxX + 1,
                             earlier.range.maxY};
            grid.Place(static_cast<uint32_t>(i / 2), earlier.range, earlier.layer);
        }
    }
    ExpectSameAnswers(grid, items, "after growing");

    // Cleared for a renumbering, then half placed again under new numbers.
    grid.Clear();
    ExpectSameAnswers(grid, {}, "cleared");
    std::vector<Placed> renumbered(items.begin() + 200, items.end());
    for (uint32_t i = 0; i < renumbered.size(); ++i) {
        grid.Place(i, renumbered[i].range, renumbered[i].layer);
    }
    ExpectSameAnswers(grid, renumbered, "placed again after clearing");

    // A new cell size empties the grid too: ranges in the old cells mean nothing any more.
    ASSERT_TRUE(grid.SetCellSize(2.0f));
    ExpectSameAnswers(grid, {}, "after a new cell size");
}

// A trigger with a circle, a box and a child of a parent around it, each a little apart.
struct SmallScene {
    explicit SmallScene(engine::Runtime& runtime)
        : tower(runtime.CreateObject("tower")),
          ball(runtime.CreateObject("ball")),
          box(runtime.CreateObject("box")),
          parent(runtime.CreateObject("parent")),
          child(runtime.CreateObject("child", &parent)),
          towerRange(tower.AddComponent<engine::CircleCollider2D>(1.5f)),
          ballCircle(ball.AddComponent<engine::CircleCollider2D>(0.5f)),
          boxShape(box.AddComponent<engine::BoxCollider2D>(Vector2{1.0f, 1.0f})),
          childCircle(child.AddComponent<engine::CircleCollider2D>(0.5f)) {
        towerRange.isTrigger = true;
        // Layer 3 is the one it does not hear.
        towerRange.triggerMask = ~(1u << 3);
        ball.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
        box.GetTransform().SetPosition({-3.0f, 0.0f, 0.0f});
        parent.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    }

    // The colliders that are still there, in creation order.
    std::vector<Collider2D*> Colliders() const {
        if (ballDestroyed) {
            return {&towerRange, &boxShape, &childCircle};
        }
        return {&towerRange, &ballCircle, &boxShape, &childCircle};
    }

    SceneObject& tower;
    SceneObject& ball;
    SceneObject& box;
    SceneObject& parent;
    SceneObject& child;
    engine::CircleCollider2D& towerRange;
    engine::CircleCollider2D& ballCircle;
    engine::BoxCollider2D& boxShape;
    engine::CircleCollider2D& childCircle;
    bool ballDestroyed = false;
};

bool Live(const Collider2D& c) {
    return c.Participates() && c.ComputeWorldShape().IsFinite();
}

// Queries over the scene and the trigger's contacts after a step, each against the colliders'
// shapes worked out from scratch.
void ExpectPlainAnswers(engine::Runtime& runtime, const SmallScene& scene, const char* what) {
    const std::vector<Collider2D*> colliders = scene.Colliders();
    const ContactFilter everything{.layerMask = ~0u, .includeTriggers = true};
    std::vector<Collider2D*> found;
    for (float y = -5.0f; y <= 5.0f; y += 0.5f) {
        for (float x = -5.0f; x <= 5.0f; x += 0.5f) {
            const engine::WorldShape probe = engine::WorldShape::Circle({x, y}, 0.3f);
            std::vector<Collider2D*> expected;
            for (Collider2D* c : colliders) {
                if (Live(*c) && everything.Accepts(*c) && probe.Overlaps(c->ComputeWorldShape())) {
                    expected.push_back(c);
                }
            }
            runtime.Physics().OverlapCircle({x, y}, 0.3f, everything, found);
            ASSERT_EQ(found, expected) << what << ": probe at " << x << ", " << y;
        }
    }
    runtime.Step(1.0f / 60.0f);
    std::vector<Collider2D*> held;
    if (scene.towerRange.isTrigger && Live(scene.towerRange)) {
        const engine::WorldShape range = scene.towerRange.ComputeWorldShape();
        for (Collider2D* c : colliders) {
            if (c != &scene.towerRange && Live(*c) &&
                (scene.towerRange.triggerMask & c->LayerBit()) != 0 &&
                range.Overlaps(c->ComputeWorldShape())) {
                held.push_back(c);
            }
        }
    }
    EXPECT_EQ(scene.towerRange.Contacts(), held) << what;
}

TEST(PhysicsIncrementalWorldTest, EveryChangeOfWhatAShapeIsMadeFromShowsAtOnce) {
    struct Case {
        const char* what;
        std::function<void(engine::Runtime&, SmallScene&)> change;
    };
    const Case cases[] = {
        {"moved within its cell",
         [](auto&, SmallScene& s) {
             s.ball.GetTransform().SetPosition({0.2f, 3.1f, 0.0f});
         }},
        {"moved into the next cells and the range",
         [](auto&, SmallScene& s) {
             s.ball.GetTransform().SetPosition({0.0f, 1.8f, 0.0f});
         }},
        {"moved across many cells",
         [](auto&, SmallScene& s) {
             s.ball.GetTransform().SetPosition({40.0f, -30.0f, 0.0f});
         }},
        {"moved away and back between two reads",
         [](auto& runtime, SmallScene& s) {
             s.ball.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
             runtime.Step(1.0f / 60.0f);
             s.ball.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
         }},
        {"carried by its parent",
         [](auto&, SmallScene& s) {
             s.parent.GetTransform().SetPosition({1.2f, 0.0f, 0.0f});
         }},
        {"swung by its parent's turn",
         [](auto&, SmallScene& s) {
             s.childCircle.offset = {0.0f, 1.5f};
             s.parent.GetTransform().SetRotation(engine::Quaternion::FromZDegrees(90.0f));
         }},
        {"grown by its parent's scale",
         [](auto&, SmallScene& s) {
             s.parent.GetTransform().SetLocalScale({3.0f, 3.0f, 1.0f});
         }},
        {"given another parent", [](auto&, SmallScene& s) { s.child.SetParent(&s.tower); }},
        {"radius grown", [](auto&, SmallScene& s) { s.ballCircle.radius = 2.0f; }},
        {"offset moved",
         [](auto&, SmallScene& s) {
             s.ballCircle.offset = {0.0f, -2.5f};
         }},
        {"box widened",
         [](auto&, SmallScene& s) {
             s.boxShape.size = {4.0f, 1.0f};
         }},
        {"box turned",
         [](auto&, SmallScene& s) {
             s.boxShape.size = {2.6f, 0.2f};
             s.box.GetTransform().SetPosition({-2.2f, 0.0f, 0.0f});
             s.box.GetTransform().SetRotation(engine::Quaternion::FromZDegrees(30.0f));
         }},
        {"disabled", [](auto&, SmallScene& s) { s.childCircle.SetEnabled(false); }},
        {"disabled, moved and enabled again",
         [](auto& runtime, SmallScene& s) {
             s.ballCircle.SetEnabled(false);
             runtime.Step(1.0f / 60.0f);
             s.ball.GetTransform().SetPosition({0.5f, 0.5f, 0.0f});
             s.ballCircle.SetEnabled(true);
         }},
        {"deactivated with its parent", [](auto&, SmallScene& s) { s.parent.SetActive(false); }},
        {"destroyed",
         [](auto& runtime, SmallScene& s) {
             s.parent.GetTransform().SetPosition({1.2f, 0.0f, 0.0f});
             runtime.Step(1.0f / 60.0f);
             s.ball.Destroy();
             s.ballDestroyed = true;
             runtime.Step(1.0f / 60.0f);
         }},
        {"put on a layer the trigger does not hear, where it stands",
         [](auto& runtime, SmallScene& s) {
             s.ball.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
             runtime.Step(1.0f / 60.0f);
             s.ballCircle.layer = 3;
         }},
        {"moved to no layer", [](auto&, SmallScene& s) { s.childCircle.layer = 40; }},
        {"the trigger's own radius grown",
         [](auto&, SmallScene& s) { s.towerRange.radius = 3.2f; }},
        {"the trigger no trigger any more",
         [](auto&, SmallScene& s) {
             s.towerRange.radius = 3.2f;
             s.towerRange.isTrigger = false;
         }},
    };
    for (const Case& c : cases) {
        engine::Runtime runtime{engine::RuntimeOptions{.echoLog = false}};
        SmallScene scene(runtime);
        // Everything read once as it was, so that what follows starts from known shapes.
        ExpectPlainAnswers(runtime, scene, "before the change");
        c.change(runtime, scene);
        ExpectPlainAnswers(runtime, scene, c.what);
        // The next read, with nothing changed since, keeps the answers.
        ExpectPlainAnswers(runtime, scene, c.what);
    }
}

}  // namespace
