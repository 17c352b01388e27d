// The board of the game scene as the designers lay it out (content/scene/board.json): the road
// and the path it carries, the markers along it, the ground slots and their unlock sequence, the
// places of the HUD and of the panel below the playfield, and the decorations. World places are
// in world units (the camera shows 10 across, the origin at the screen's centre); HUD and panel
// places are canvas units of the 1080-wide canvas. BoardBuilder builds the scene from it; the
// slot, tower and drop code read the same record.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Vector.h"

namespace engine {
class ContentReader;
}

class BoardLayout {
public:
    // The state a slot takes before anything is saved, numbered as the slot states are (Hidden
    // 0, Locked 1, Free 2); content names it.
    enum class SlotStart { Hidden = 0, Locked = 1, Free = 2 };

    // A UI rectangle: anchors as fractions of the parent, pivot as a fraction of itself, the
    // pivot's offset from the anchors and the size beyond the anchors' spread (canvas units).
    struct UiPlace {
        engine::Vector2 anchorMin;
        engine::Vector2 anchorMax;
        engine::Vector2 pivot{0.5f, 0.5f};
        engine::Vector2 position;
        engine::Vector2 size;
    };

    struct GroundSlot {
        engine::Vector2 position;
        SlotStart start = SlotStart::Free;
    };

    struct PanelSlot {
        UiPlace place;
        SlotStart start = SlotStart::Free;
    };

    struct Decoration {
        std::string sprite;
        engine::Vector2 position;
        float scale = 1.0f;
        bool flipX = false;
    };

    float roadWidth = 1.0f;
    // Radius of the rounded corners along the road's centre line.
    float cornerRadius = 0.0f;
    // The corners of the road as the designer placed them, in walking order.
    std::vector<engine::Vector2> waypoints;
    // The polyline the enemies walk: the waypoints with every corner rounded.
    std::vector<engine::Vector2> pathPoints;

    engine::Vector2 spawnPoint;
    engine::Vector2 losePoint;
    engine::Vector2 dropStartPoint;
    engine::Vector2 dropEndPoint;
    engine::Vector2 dropOnboardingPoint;
    engine::Vector2 popupPoint;

    std::vector<GroundSlot> groundSlots;
    // Indices into groundSlots in the order their plots are revealed; each starts Hidden.
    std::vector<int> unlockSequence;

    // The HUD, in the canvas.
    UiPlace topBand;
    UiPlace moneyCounter;
    UiPlace waveIndicator;
    UiPlace settingsButton;
    // The panel, in the canvas; everything inside it is placed in the panel's rectangle.
    UiPlace panel;
    std::vector<PanelSlot> panelSlots;
    UiPlace buyButton;
    UiPlace bin;
    UiPlace tutorialButton;

    std::vector<Decoration> decorations;

    static engine::Result<BoardLayout> Load(const std::filesystem::path& file);
    // The same from an opened content file (tests read layouts written in place).
    static engine::Result<BoardLayout> Read(const engine::ContentReader& reader);

    // The polyline through the waypoints with each corner replaced by an arc of `radius`,
    // sampled finely enough to look round. A radius too large for the two legs of a corner
    // shrinks to what fits; a point where the road doubles back stays a sharp corner.
    static std::vector<engine::Vector2> RoundCorners(const std::vector<engine::Vector2>& waypoints,
                                                     float radius);
};
