// Builds the frame's drawing from the runtime's state: every visible sprite renderer and every
// canvas graphic, back to front. Sprites, drawing groups and canvases sort by (layer, order,
// depth, creation); a group's renderers and a canvas's graphics stay together at the group's or
// canvas's place, graphics in tree order (later children on top). A sprite renderer below a
// canvas still sorts by its own keys, so a tower in a panel slot can stand above the panel.
// Backends draw Items() in order; headless runs build it too, so tests read the order a player
// would see.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/DrawItem.h"
#include "engine/render/SortKey.h"

namespace engine {

class Runtime;
class SceneObject;
class Canvas;
class Component;
class SortingGroup;

class DrawList {
public:
    // Replaces the items with the runtime's present state, first letting the components that
    // prepare drawing do so (Runtime::PrepareDraw). Objects inactive in the tree and
    // disabled renderers, groups and graphics are left out; fully transparent ones are kept
    // (a fade in progress still holds its place) and the backend skips them.
    void Build(Runtime& runtime);
    // The same for the UI alone: only the graphics, walking only the subtrees that hold UI; its
    // items name their graphic (source) and nothing else.
    // Their order is the one Build gives them; what it depends on beyond the tree (the drawing
    // groups' and canvases' keys and switches) is kept, and UiOrderChanged tells when it moved.
    void BuildUi(Runtime& runtime);
    bool UiOrderChanged() const;
    // Makes room for BuildUi at the UI's largest: every graphic, drawing group and canvas of the
    // subtrees that hold UI, whether switched on or not, so that a view opening in play builds
    // its list in place. Returns the number of graphics, the most items BuildUi can give.
    size_t ReserveUi(Runtime& runtime);
    const std::vector<DrawItem>& Items() const { return items_; }

private:
    // A unit's children are linked through the units themselves, so that a build of any shape
    // reuses the one list's room: per-unit child lists would each grow to their own largest
    // count as the scene changes between builds.
    struct Unit {
        SortKey key;
        int item = -1;
        int firstChild = -1;
        int lastChild = -1;
        int nextSibling = -1;
    };

    // A drawing group or canvas met by the last BuildUi, as it stood.
    struct OrderInput {
        const Component* source = nullptr;
        SortKey key;
        bool enabled = true;
        bool worldSpace = false;
        bool overrideSorting = false;
        // A canvas drawn as a unit of its own, refreshed before it is keyed.
        bool unit = false;

        bool operator==(const OrderInput&) const = default;
    };
    static OrderInput InputOf(const SortingGroup& group);
    static OrderInput InputOf(const Canvas& canvas, bool unit);

    void BuildFrom(Runtime& runtime);
    int AddUnit(int parent, SortKey key, int item);
    void Visit(SceneObject& object, int spriteGroup, int canvasUnit);
    void Emit(int unit);
    struct UiCounts {
        size_t graphics = 0;
        size_t orderInputs = 0;
    };
    static void CountUi(const SceneObject& object, UiCounts& counts);

    // The first unitCount_ units are this build's.
    std::vector<Unit> units_;
    int unitCount_ = 0;
    // The children of the units being emitted, sorted in place, one run per unit on the way down.
    std::vector<int> emitOrder_;
    std::vector<DrawItem> collected_;
    std::vector<DrawItem> items_;
    std::vector<SceneObject*> roots_;
    bool uiOnly_ = false;
    std::vector<OrderInput> orderInputs_;
    uint64_t canvasSequence_ = 0;
    // The tree version the UI's room was last made for, and the graphics counted then.
    uint64_t uiReservedAt_ = UINT64_MAX;
    size_t uiGraphics_ = 0;
};

}  // namespace engine
