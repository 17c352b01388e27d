// Builds the frame's drawing from the runtime's state: every visible sprite renderer and every
// canvas graphic, back to front. Sprites, drawing groups and canvases sort by (layer, order,
// depth, creation); a group's renderers and a canvas's graphics stay together at the group's or
// canvas's place, graphics in tree order (later children on top). A sprite renderer below a
// canvas still sorts by its own keys, so a tower in a panel slot can stand above the panel.
// Backends draw Items() in order; headless runs build it too, so tests read the order a player
// would see.
#pragma once

#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/render/SortKey.h"

namespace engine {

class Runtime;
class SceneObject;
class Canvas;

class DrawList {
public:
    // Replaces the items with the runtime's present state. Objects inactive in the tree and
    // disabled renderers, groups and graphics are left out; fully transparent ones are kept
    // (a fade in progress still holds its place) and the backend skips them.
    void Build(Runtime& runtime);
    const std::vector<DrawItem>& Items() const { return items_; }

private:
    struct Unit {
        SortKey key;
        int item = -1;
        std::vector<int> children;
    };

    int AddUnit(int parent, SortKey key, int item);
    void Visit(SceneObject& object, int spriteGroup, int canvasUnit);
    void Emit(int unit);

    // The first unitCount_ units are this build's.
    std::vector<Unit> units_;
    int unitCount_ = 0;
    std::vector<DrawItem> collected_;
    std::vector<DrawItem> items_;
    std::vector<SceneObject*> roots_;
    uint64_t canvasSequence_ = 0;
};

}  // namespace engine
