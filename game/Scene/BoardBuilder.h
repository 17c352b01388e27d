// Builds the board of the game scene from its layout: in the world the road along the path with
// the spawn cave and the castle gate at its ends, the lose line, the path source and markers that
// PathManager reads, the ground slots and the decorations; in the game canvas's HUD the top band
// and the panel with its slots and button places. SceneBuilder calls it once per game scene.
//
// The HUD and panel are UI under the canvas's "HUD" object, since panel slots are UI images and
// the canvas keeps them at the screen's top and bottom edges whatever its height; the playfield
// is world sprites, fixed in world units.
#pragma once

#include <string_view>

#include "game/Scene/BoardLayout.h"
#include "game/Slot/SlotState.h"
#include "game/Slot/SlotType.h"
#include "game/Systems/PathManager.h"

namespace engine {
class SceneObject;
class SpriteCatalog;
class SpriteRenderer;
class Image;
}  // namespace engine

struct SlotSettings;

class BoardBuilder {
public:
    // The top band (money counter, wave indicator, settings button, and the timed reward the
    // scene adds below the counter) is a sorting canvas of its own, above the layer falling
    // boxes are drawn on (DropSettings' fall layer, orders of -1000 per unit of landing height,
    // so within +-11000 on any screen), so a box falls from behind it; coins fly above it.
    static constexpr const char* kTopHudName = "Top HUD";
    static constexpr int kTopHudSortingLayer = 1;
    static constexpr int kTopHudSortingOrder = 30000;

    // Without slot settings the slots are only pictures (boards built for the path alone).
    BoardBuilder(const BoardLayout& layout, const engine::SpriteCatalog& sprites,
                 const SlotSettings* slotSettings = nullptr)
        : layout_(layout), sprites_(sprites), slotSettings_(slotSettings) {}

    // World pieces go under `board`, the HUD and the panel under `hud` (a canvas element).
    void Build(engine::SceneObject& board, engine::SceneObject& hud) const;

    // The path source and markers of a board built here, as PathManager takes them.
    static PathManager::Setup FindPathSetup(const engine::SceneObject& board);
    // The parents of the ground slots (under the board) and of the panel slots (under the HUD);
    // nullptr when not built here.
    static engine::SceneObject* FindGroundSlots(const engine::SceneObject& board);
    static engine::SceneObject* FindPanelSlots(const engine::SceneObject& hud);

private:
    void BuildPath(engine::SceneObject& board) const;
    void BuildRoad(engine::SceneObject& board) const;
    void BuildRoadEnds(engine::SceneObject& board) const;
    void BuildGroundSlots(engine::SceneObject& board) const;
    // The current plot price on the plate of a locked plot's look.
    void AddPlotPrice(engine::SceneObject& lockedLook) const;
    void BuildDecorations(engine::SceneObject& board) const;
    void BuildHud(engine::SceneObject& hud) const;
    void BuildPanel(engine::SceneObject& hud) const;
    // The slot's animator, visuals and controller; its first child must be the usable look and
    // its second the plot look.
    void AddSlotParts(engine::SceneObject& slot, SlotType type, BoardLayout::SlotStart start) const;

    // A world sprite on a new child object; nullptr (and an error line) if the sprite is missing.
    engine::SpriteRenderer* AddSprite(engine::SceneObject& parent, std::string_view objectName,
                                      std::string_view spriteName, int sortingOrder) const;
    // A UI image on a new child element placed by `place`.
    engine::Image& AddImage(engine::SceneObject& parent, std::string_view objectName,
                            const BoardLayout::UiPlace& place, std::string_view spriteName) const;

    const BoardLayout& layout_;
    const engine::SpriteCatalog& sprites_;
    const SlotSettings* slotSettings_;
};
