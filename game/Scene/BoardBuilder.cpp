#include "game/Scene/BoardBuilder.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/math/Color.h"
#include "engine/path/PolylinePath.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Slot/PlotPriceLabel.h"
#include "game/Slot/SlotAnimator.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotSettings.h"

namespace {

using engine::Vector2;

// The board draws under everything that moves (orders from 0 up), grass at the very back. The
// grass, the road and its marks never change: they are still pictures (SpriteRenderer::still),
// which the window draws once into one picture; the slots above them change with the game.
constexpr int kRoadOrder = -96;
constexpr int kRoadMarkOrder = -90;
constexpr int kSlotOrder = -80;
constexpr int kPlotPriceOrder = -79;
constexpr int kDecorationOrder = -75;
constexpr int kRoadEndOrder = -70;

// The dark outline of the art direction: 6 pixels at the reference 108 pixels per unit.
constexpr float kOutline = 6.0f / 108.0f;

// The road is drawn like a stroke, one flat colour band over the other: each band is made of
// pieces along the path that melt into one shape, and the band above shows the one below only
// at its sides.
struct RoadBand {
    const char* name;
    engine::Color color;
    // Added to the road's width.
    float extraWidth;
};

constexpr RoadBand kRoadBands[] = {
    {"Outline", {0.118f, 0.141f, 0.200f, 1.0f}, 2.0f * kOutline},  // #1E2433
    {"Edge", {0.722f, 0.576f, 0.353f, 1.0f}, 0.0f},                // #B8935A
    {"Surface", {0.910f, 0.788f, 0.541f, 1.0f}, -0.2f},            // #E8C98A
    {"Highlight", {0.949f, 0.863f, 0.659f, 1.0f}, -0.72f},         // worn centre #F2DCA8
};

// The price plate of the locked plot picture (board/slot_locked), in its pixels: its centre
// below the picture's pivot, and the room for the figure inside its rim.
constexpr Vector2 kPlotPriceCenter{0.0f, -45.0f};
constexpr Vector2 kPlotPriceSize{80.0f, 28.0f};
constexpr float kPlotPriceFontSize = 25.0f;

// Disc pieces along a rounded corner stand this far apart at most (world units).
constexpr float kDiscSpacing = 0.08f;
// The share of the road disc picture that its circle spans (64 of 80 pixels).
constexpr float kDiscShare = 64.0f / 80.0f;

constexpr const char* kPathName = "Path";
constexpr const char* kMarkersName = "Markers";
constexpr const char* kSpawnName = "Spawn Point";
constexpr const char* kLoseName = "Lose Point";
constexpr const char* kDropStartName = "Drop Start Point";
constexpr const char* kDropEndName = "Drop End Point";
constexpr const char* kDropOnboardingName = "Drop Onboarding Point";
constexpr const char* kPopupName = "Popup Point";
constexpr const char* kGroundSlotsName = "Ground Slots";
constexpr const char* kPanelSlotsName = "Panel Slots";

float DegreesOf(Vector2 direction) {
    return std::atan2(direction.y, direction.x) * 180.0f / std::numbers::pi_v<float>;
}

void Place(engine::SceneObject& object, Vector2 position, float degrees = 0.0f,
           Vector2 scale = {1.0f, 1.0f}) {
    engine::Transform& transform = object.GetTransform();
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(engine::Quaternion::FromZDegrees(degrees));
    transform.SetLocalScale({scale.x, scale.y, 1.0f});
}

engine::Transform* MarkerOf(const engine::SceneObject* markers, const char* name) {
    engine::SceneObject* marker = markers != nullptr ? markers->Find(name) : nullptr;
    return marker != nullptr ? &marker->GetTransform() : nullptr;
}

}  // namespace

void BoardBuilder::Build(engine::SceneObject& board, engine::SceneObject& hud) const {
    BuildRoad(board);
    BuildPath(board);
    BuildRoadEnds(board);
    BuildGroundSlots(board);
    BuildDecorations(board);
    BuildHud(hud);
    BuildPanel(hud);
}

PathManager::Setup BoardBuilder::FindPathSetup(const engine::SceneObject& board) {
    const engine::SceneObject* markers = board.Find(kMarkersName);
    PathManager::Setup setup;
    setup.pathSource = board.Find(kPathName);
    setup.spawnPoint = MarkerOf(markers, kSpawnName);
    setup.losePoint = MarkerOf(markers, kLoseName);
    setup.dropStartPoint = MarkerOf(markers, kDropStartName);
    setup.dropEndPoint = MarkerOf(markers, kDropEndName);
    setup.dropOnboardingPoint = MarkerOf(markers, kDropOnboardingName);
    setup.popupPoint = MarkerOf(markers, kPopupName);
    return setup;
}

engine::SceneObject* BoardBuilder::FindGroundSlots(const engine::SceneObject& board) {
    return board.Find(kGroundSlotsName);
}

engine::SceneObject* BoardBuilder::FindPanelSlots(const engine::SceneObject& hud) {
    return hud.Find(kPanelSlotsName);
}

void BoardBuilder::BuildPath(engine::SceneObject& board) const {
    engine::Runtime& runtime = board.GetRuntime();
    engine::SceneObject& path = runtime.CreateObject(kPathName, &board);
    for (size_t i = 0; i < layout_.pathPoints.size(); ++i) {
        Place(runtime.CreateObject("Point " + std::to_string(i), &path), layout_.pathPoints[i]);
    }
    engine::SceneObject& markers = runtime.CreateObject(kMarkersName, &board);
    const std::pair<const char*, Vector2> places[] = {
        {kSpawnName, layout_.spawnPoint},
        {kLoseName, layout_.losePoint},
        {kDropStartName, layout_.dropStartPoint},
        {kDropEndName, layout_.dropEndPoint},
        {kDropOnboardingName, layout_.dropOnboardingPoint},
        {kPopupName, layout_.popupPoint},
    };
    for (const auto& [name, position] : places) {
        Place(runtime.CreateObject(name, &markers), position);
    }
}

void BoardBuilder::BuildRoad(engine::SceneObject& board) const {
    engine::Runtime& runtime = board.GetRuntime();
    engine::SceneObject& road = runtime.CreateObject("Road", &board);
    const engine::Sprite* square = sprites_.Find("board/road_square");
    const engine::Sprite* disc = sprites_.Find("board/road_disc");
    if (square == nullptr || disc == nullptr) {
        runtime.GetLog().Error("BoardBuilder: the road sprites are missing");
        return;
    }
    const std::vector<Vector2>& points = layout_.pathPoints;
    // Legs at least as long as the road is wide are drawn as one rectangle each; the short
    // segments of a rounded corner as a close chain of discs, whose soft edges stay smooth where
    // turned rectangles would show steps. Every joint gets a disc, so corners are round.
    std::vector<size_t> legs;
    std::vector<Vector2> discCentres;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector2 delta = points[i + 1] - points[i];
        const float length = delta.Length();
        if (length >= layout_.roadWidth) {
            legs.push_back(i);
            continue;
        }
        const int steps = static_cast<int>(std::ceil(length / kDiscSpacing));
        for (int step = 1; step < steps; ++step) {
            discCentres.push_back(points[i] + delta * (static_cast<float>(step) / steps));
        }
    }
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        discCentres.push_back(points[i]);
    }

    const Vector2 squareSize = square->WorldSize();
    const float discSize = disc->WorldSize().x * kDiscShare;
    int order = kRoadOrder;
    for (const RoadBand& band : kRoadBands) {
        const float width = layout_.roadWidth + band.extraWidth;
        engine::SceneObject& layer = runtime.CreateObject(band.name, &road);
        auto addPiece = [&](const engine::Sprite& sprite, Vector2 at, float degrees,
                            Vector2 scale) {
            engine::SceneObject& piece = runtime.CreateObject("Piece", &layer);
            Place(piece, at, degrees, scale);
            auto& renderer = piece.AddComponent<engine::SpriteRenderer>(sprite);
            renderer.color = band.color;
            renderer.sortingOrder = order;
            renderer.still = true;
        };
        for (size_t i : legs) {
            const Vector2 delta = points[i + 1] - points[i];
            addPiece(*square, (points[i] + points[i + 1]) * 0.5f, DegreesOf(delta),
                     {delta.Length() / squareSize.x, width / squareSize.y});
        }
        for (const Vector2& centre : discCentres) {
            addPiece(*disc, centre, 0.0f, {width / discSize, width / discSize});
        }
        ++order;
    }
}

void BoardBuilder::BuildRoadEnds(engine::SceneObject& board) const {
    const engine::PolylinePath path(layout_.pathPoints);
    // The cave faces the viewer: the road leaves its mouth downward, at the spawn marker.
    if (auto* cave = AddSprite(board, "Spawn Cave", "board/spawn_cave", kRoadEndOrder)) {
        Place(cave->Object(), layout_.spawnPoint);
    }
    // The lose line lies across the road where the lose marker meets it.
    const float loseDistance = path.ClosestDistance(layout_.losePoint);
    if (auto* line = AddSprite(board, "Lose Line", "board/lose_line", kRoadMarkOrder)) {
        Place(line->Object(), path.PointAt(loseDistance),
              DegreesOf(path.DirectionAt(loseDistance)));
        line->still = true;
    }
    // The enemies leave through the castle gate at the path's end. It is drawn from above with
    // its tunnel facing right, so it is turned to face back along the road.
    if (auto* gate = AddSprite(board, "Castle Gate", "board/castle_gate", kRoadEndOrder)) {
        Place(gate->Object(), path.PointAt(path.Length()),
              DegreesOf(-path.DirectionAt(path.Length())));
    }
}

void BoardBuilder::BuildGroundSlots(engine::SceneObject& board) const {
    engine::Runtime& runtime = board.GetRuntime();
    engine::SceneObject& parent = runtime.CreateObject(kGroundSlotsName, &board);
    for (size_t i = 0; i < layout_.groundSlots.size(); ++i) {
        const BoardLayout::GroundSlot& slot = layout_.groundSlots[i];
        engine::SceneObject& object =
            runtime.CreateObject("Ground Slot " + std::to_string(i), &parent);
        Place(object, slot.position);
        // The first child is the usable look, the second the plot for sale; the slot code
        // switches between them by state.
        auto* free = AddSprite(object, "Free Look", "board/slot_pad", kSlotOrder);
        auto* locked = AddSprite(object, "Locked Look", "board/slot_locked", kSlotOrder);
        if (free != nullptr) {
            free->Object().SetActive(slot.start == BoardLayout::SlotStart::Free);
        }
        if (locked != nullptr) {
            AddPlotPrice(locked->Object());
            locked->Object().SetActive(slot.start != BoardLayout::SlotStart::Free);
        }
        // A tap on a locked plot finds the slot through this box, the size of the pad. The
        // group ranks the box as the pad is drawn, so a press on a powerup lying on the pad
        // (drawn above it) reaches the powerup and not the slot.
        auto& group = object.AddComponent<engine::SortingGroup>();
        group.sortingOrder = kSlotOrder;
        if (free != nullptr && free->sprite) {
            object.AddComponent<engine::BoxCollider2D>(free->sprite->WorldSize());
        }
        object.SetActive(slot.start != BoardLayout::SlotStart::Hidden);
        AddSlotParts(object, SlotType::Sprite2D, slot.start);
    }
}

void BoardBuilder::AddSlotParts(engine::SceneObject& slot, SlotType type,
                                BoardLayout::SlotStart start) const {
    if (slotSettings_ == nullptr) {
        return;
    }
    if (slotSettings_->animations != nullptr) {
        auto& animator = slot.AddComponent<engine::Animator>(slotSettings_->animations);
        if (type == SlotType::Sprite2D) {
            // The slot's looks are its children; a fade reaches both.
            std::vector<engine::SpriteRenderer*> looks;
            slot.GetComponentsInChildren(looks, true);
            animator.SetAlphaSetter([looks](float alpha) {
                for (engine::SpriteRenderer* look : looks) {
                    look->color.a = alpha;
                }
            });
        }
    }
    auto& animator = slot.AddComponent<SlotAnimator>();
    slot.AddComponent<SlotController>(type, static_cast<SlotState>(start), *slotSettings_, animator,
                                      slotSettings_->clickSound);
}

void BoardBuilder::AddPlotPrice(engine::SceneObject& lockedLook) const {
    engine::Runtime& runtime = lockedLook.GetRuntime();
    engine::SceneObject& label = runtime.CreateObject("Price", &lockedLook);
    const float unitsPerPixel = 1.0f / engine::Sprite::kReferencePixelsPerUnit;
    label.GetTransform().SetLocalPosition(
        {kPlotPriceCenter.x * unitsPerPixel, kPlotPriceCenter.y * unitsPerPixel, 0.0f});
    // A world canvas of picture pixels, so the figure is sized like the art around it.
    label.GetTransform().SetLocalScale({unitsPerPixel, unitsPerPixel, 1.0f});
    auto& canvas = label.AddComponent<engine::Canvas>();
    canvas.worldSpace = true;
    canvas.sortingOrder = kPlotPriceOrder;
    canvas.SetSize(kPlotPriceSize);
    label.AddComponent<engine::RectTransform>().SetSize(kPlotPriceSize);
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = kPlotPriceFontSize;
    text.bold = true;
    text.shadow = true;
    text.wrap = false;
    label.AddComponent<PlotPriceLabel>(text);
}

void BoardBuilder::BuildDecorations(engine::SceneObject& board) const {
    engine::SceneObject& parent = board.GetRuntime().CreateObject("Decorations", &board);
    for (const BoardLayout::Decoration& decoration : layout_.decorations) {
        if (auto* renderer =
                AddSprite(parent, decoration.sprite, decoration.sprite, kDecorationOrder)) {
            Place(renderer->Object(), decoration.position, 0.0f,
                  {decoration.scale, decoration.scale});
            renderer->flipX = decoration.flipX;
        }
    }
}

void BoardBuilder::BuildHud(engine::SceneObject& hud) const {
    engine::SceneObject& top = hud.GetRuntime().CreateObject(kTopHudName, &hud);
    auto& rect = top.AddComponent<engine::RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    auto& canvas = top.AddComponent<engine::Canvas>();
    canvas.worldCamera = engine::Camera::Main();
    canvas.overrideSorting = true;
    canvas.sortingLayer = kTopHudSortingLayer;
    canvas.sortingOrder = kTopHudSortingOrder;
    AddImage(top, "Top Band", layout_.topBand, "hud/top_band");
    AddImage(top, "Money Counter", layout_.moneyCounter, "hud/money_counter");
    AddImage(top, "Wave Indicator", layout_.waveIndicator, "hud/wave_frame");
    AddImage(top, "Settings Button", layout_.settingsButton, "hud/settings_button");
}

void BoardBuilder::BuildPanel(engine::SceneObject& hud) const {
    engine::Image& panel = AddImage(hud, "Panel", layout_.panel, "hud/panel");
    engine::SceneObject& panelObject = panel.Object();
    // The slots' parent spans the panel, so slot places are panel coordinates.
    engine::SceneObject& slots =
        panelObject.GetRuntime().CreateObject(kPanelSlotsName, &panelObject);
    auto& slotsRect = slots.AddComponent<engine::RectTransform>();
    slotsRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    slotsRect.SetSizeDelta({0.0f, 0.0f});
    slotsRect.SetAnchoredPosition({0.0f, 0.0f});
    for (size_t i = 0; i < layout_.panelSlots.size(); ++i) {
        const BoardLayout::PanelSlot& slot = layout_.panelSlots[i];
        // The slot itself is an invisible catcher of taps; its first child is the usable look,
        // its second the plot for sale, as on the ground.
        engine::Image& image =
            AddImage(slots, "Panel Slot " + std::to_string(i), slot.place, "hud/panel_slot");
        image.sprite.reset();
        image.color.a = 0.0f;
        engine::SceneObject& object = image.Object();
        const BoardLayout::UiPlace fill{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {}};
        AddImage(object, "Free Look", fill, "hud/panel_slot").raycastTarget = false;
        AddImage(object, "Locked Look", fill, "board/slot_locked").raycastTarget = false;
        object.Children()[0]->SetActive(slot.start == BoardLayout::SlotStart::Free);
        object.Children()[1]->SetActive(slot.start != BoardLayout::SlotStart::Free);
        object.AddComponent<engine::CanvasGroup>();
        object.SetActive(slot.start != BoardLayout::SlotStart::Hidden);
        AddSlotParts(object, SlotType::ImageUI, slot.start);
    }
    AddImage(panelObject, "Buy Button", layout_.buyButton, "hud/buy_button");
    AddImage(panelObject, "Bin", layout_.bin, "hud/bin");
    AddImage(panelObject, "Tutorial Button", layout_.tutorialButton, "hud/tutorial_button");
}

engine::SpriteRenderer* BoardBuilder::AddSprite(engine::SceneObject& parent,
                                                std::string_view objectName,
                                                std::string_view spriteName,
                                                int sortingOrder) const {
    engine::Runtime& runtime = parent.GetRuntime();
    const engine::Sprite* sprite = sprites_.Find(spriteName);
    if (sprite == nullptr) {
        runtime.GetLog().Error("BoardBuilder: no sprite \"" + std::string(spriteName) + "\"");
        return nullptr;
    }
    engine::SceneObject& object = runtime.CreateObject(std::string(objectName), &parent);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>(*sprite);
    renderer.sortingOrder = sortingOrder;
    return &renderer;
}

engine::Image& BoardBuilder::AddImage(engine::SceneObject& parent, std::string_view objectName,
                                      const BoardLayout::UiPlace& place,
                                      std::string_view spriteName) const {
    engine::Runtime& runtime = parent.GetRuntime();
    engine::SceneObject& object = runtime.CreateObject(std::string(objectName), &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchors(place.anchorMin, place.anchorMax);
    rect.SetPivot(place.pivot);
    rect.SetSizeDelta(place.size);
    rect.SetAnchoredPosition(place.position);
    auto& image = object.AddComponent<engine::Image>();
    if (const engine::Sprite* sprite = sprites_.Find(spriteName)) {
        image.sprite = *sprite;
    } else {
        runtime.GetLog().Error("BoardBuilder: no sprite \"" + std::string(spriteName) + "\"");
    }
    return image;
}
