/*
 * Turns the board's content file into a checked BoardLayout. Load opens the file and Read fills
 * one layout section by section: road, markers, ground slots, HUD and panel, then decorations. The
 * reading helpers return no status; they note a problem on the content object and Read asks the
 * reader once at the end whether to hand out the layout or the error. RoundCorners uses no
 * content: it derives the walked polyline from the waypoints, and runs as soon as those and the
 * radius are read.
 */
#include "game/Scene/BoardLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "engine/content/ContentReader.h"
#include "game/Tools/ContentLimits.h"

namespace {

using engine::ContentObject;
using engine::Vector2;

// Arcs get a point at least every this many degrees, so a road stroke drawn along them is round.
constexpr float kArcStepDegrees = 10.0f;
// Below this the legs of a corner are taken as going straight on, above it as doubling back.
constexpr float kStraightCosine = 0.9999f;
// A cosine of 0.9999 is an angle of about 0.8 degrees, so only corners within that of straight on
// or of a full reversal go without an arc.
constexpr float kReverseCosine = -0.9999f;

// Positive angles turn from +x towards +y: (1, 0) by a quarter turn gives (0, 1). RoundCorners
// relies on this when it passes a signed angle.
Vector2 Rotate(Vector2 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Names must match exactly. After an unknown one the returned Free is only a placeholder, because
// the noted failure makes Read refuse the layout.
BoardLayout::SlotStart ReadSlotStart(const ContentObject& object) {
    const std::string name = object.ReadText("state");
    if (name == "Hidden") {
        return BoardLayout::SlotStart::Hidden;
    }
    if (name == "Locked") {
        return BoardLayout::SlotStart::Locked;
    }
    // An object that has already failed, for instance on reading the state itself, gets no second
    // message about the name.
    if (name != "Free" && !object.Failed()) {
        object.Fail("state", "must be \"Hidden\", \"Locked\" or \"Free\", got \"" + name + "\"");
    }
    return BoardLayout::SlotStart::Free;
}

// A point anchor ("anchor") or a stretched one ("anchorMin" and "anchorMax"); pivot optional.
BoardLayout::UiPlace ReadUiPlace(const ContentObject& object) {
    BoardLayout::UiPlace place;
    // If "anchor" is present, "anchorMin" and "anchorMax" are not looked at. Without "pivot" the
    // default (0.5, 0.5) stays, the rectangle's centre.
    if (object.Has("anchor")) {
        place.anchorMin = object.ReadVector2("anchor");
        place.anchorMax = place.anchorMin;
    } else {
        place.anchorMin = object.ReadVector2("anchorMin");
        place.anchorMax = object.ReadVector2("anchorMax");
    }
    if (object.Has("pivot")) {
        place.pivot = object.ReadVector2("pivot");
    }
    place.position = object.ReadVector2("position");
    place.size = object.ReadVector2("size");
    return place;
}

void ReadPath(const ContentObject& road, BoardLayout& layout) {
    layout.roadWidth = road.ReadFloat("width", {0.01f, ContentLimits::kMaxRoadSize});
    layout.cornerRadius = road.ReadFloat("cornerRadius", {0.0f, ContentLimits::kMaxRoadSize});
    for (const ContentObject& point :
         road.ReadObjectArray("points", {2, ContentLimits::kMaxPathPoints})) {
        layout.waypoints.push_back({point.ReadFloat("x"), point.ReadFloat("y")});
    }
    // Needs both the waypoints and the radius, so it comes last. With a radius of 0 the path is
    // the waypoints unchanged.
    layout.pathPoints = BoardLayout::RoundCorners(layout.waypoints, layout.cornerRadius);
}

// The slots are read before the sequence because its entries are checked against their number and
// their start states. An empty sequence is accepted.
void ReadGroundSlots(const ContentObject& root, BoardLayout& layout) {
    for (const ContentObject& slot :
         root.ReadObjectArray("groundSlots", {1, ContentLimits::kMaxGroundSlots})) {
        layout.groundSlots.push_back({slot.ReadVector2("position"), ReadSlotStart(slot)});
    }
    const std::vector<float> sequence =
        root.ReadFloatArray("unlockSequence", {0, ContentLimits::kMaxGroundSlots});
    std::set<int> seen;
    for (float entry : sequence) {
        // The numbers arrive as floats, so converting there and back finds fractions: 1.5 becomes
        // 1, which no longer equals 1.5 and is refused.
        const int index = static_cast<int>(entry);
        const bool valid = static_cast<float>(index) == entry && index >= 0 &&
                           index < static_cast<int>(layout.groundSlots.size());
        if (!valid) {
            root.Fail("unlockSequence", "names no ground slot: " + std::to_string(entry));
            return;
        }
        if (!seen.insert(index).second) {
            root.Fail("unlockSequence", "names ground slot " + std::to_string(index) + " twice");
            return;
        }
        // A reveal turns a hidden plot into a locked one; any other start would be undone.
        if (layout.groundSlots[static_cast<size_t>(index)].start !=
            BoardLayout::SlotStart::Hidden) {
            root.Fail("unlockSequence", "names ground slot " + std::to_string(index) +
                                            ", which does not start Hidden");
            return;
        }
        layout.unlockSequence.push_back(index);
    }
}

void ReadInterface(const ContentObject& root, BoardLayout& layout) {
    const ContentObject hud = root.ReadObject("hud");
    layout.topBand = ReadUiPlace(hud.ReadObject("topBand"));
    layout.moneyCounter = ReadUiPlace(hud.ReadObject("moneyCounter"));
    layout.waveIndicator = ReadUiPlace(hud.ReadObject("waveIndicator"));
    layout.settingsButton = ReadUiPlace(hud.ReadObject("settingsButton"));

    const ContentObject panel = root.ReadObject("panel");
    layout.panel = ReadUiPlace(panel.ReadObject("frame"));
    for (const ContentObject& slot :
         panel.ReadObjectArray("slots", {1, ContentLimits::kMaxPanelSlots})) {
        layout.panelSlots.push_back({ReadUiPlace(slot), ReadSlotStart(slot)});
    }
    layout.buyButton = ReadUiPlace(panel.ReadObject("buyButton"));
    layout.bin = ReadUiPlace(panel.ReadObject("bin"));
    layout.tutorialButton = ReadUiPlace(panel.ReadObject("tutorialButton"));
}

}  // namespace

// The reader is a temporary that lives until Read returns, so the layout has to own all it keeps,
// as its strings and vectors do.
engine::Result<BoardLayout> BoardLayout::Load(const std::filesystem::path& file) {
    return Read(engine::ContentReader::Open(file));
}

engine::Result<BoardLayout> BoardLayout::Read(const engine::ContentReader& reader) {
    const ContentObject root = reader.Root();
    BoardLayout layout;
    ReadPath(root.ReadObject("road"), layout);

    const ContentObject markers = root.ReadObject("markers");
    layout.spawnPoint = markers.ReadVector2("spawnPoint");
    layout.losePoint = markers.ReadVector2("losePoint");
    layout.dropStartPoint = markers.ReadVector2("dropStartPoint");
    layout.dropEndPoint = markers.ReadVector2("dropEndPoint");
    layout.dropOnboardingPoint = markers.ReadVector2("dropOnboardingPoint");
    layout.popupPoint = markers.ReadVector2("popupPoint");

    ReadGroundSlots(root, layout);
    ReadInterface(root, layout);

    for (const ContentObject& item :
         root.ReadObjectArray("decorations", {0, ContentLimits::kMaxDecorations})) {
        Decoration decoration;
        decoration.sprite = item.ReadText("sprite");
        decoration.position = item.ReadVector2("position");
        // The scale already in the new Decoration, 1, is passed as the fallback for an item that
        // gives none.
        decoration.scale =
            item.ReadFloat("scale", {0.01f, ContentLimits::kMaxScale}, decoration.scale);
        if (item.Has("flipX")) {
            decoration.flipX = item.ReadBool("flipX");
        }
        layout.decorations.push_back(std::move(decoration));
    }

    // The one check for all the reads above. A layout filled only in part is dropped here and the
    // caller gets the reader's error instead.
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<BoardLayout>::Success(std::move(layout));
}

// Walks the inner waypoints and swaps each corner for an arc that touches both legs; the first and
// last waypoints are kept exactly. Fewer than three waypoints have no corner to round.
std::vector<Vector2> BoardLayout::RoundCorners(const std::vector<Vector2>& waypoints,
                                               float radius) {
    if (waypoints.size() < 3 || radius <= 0.0f) {
        return waypoints;
    }
    std::vector<Vector2> points{waypoints.front()};
    // How far along the incoming leg the previous corner's arc already reached.
    float usedOfLeg = 0.0f;
    for (size_t i = 1; i + 1 < waypoints.size(); ++i) {
        const Vector2 corner = waypoints[i];
        const Vector2 in = corner - waypoints[i - 1];
        const Vector2 out = waypoints[i + 1] - corner;
        const Vector2 a = in.Normalized();
        const Vector2 b = out.Normalized();
        const float cosine = Vector2::Dot(a, b);
        // Such a corner has no usable arc: going straight on would make halfTan about zero, which
        // is divided by below, and doubling back would make it huge. The zero vector stands for a
        // leg without direction, as between two equal waypoints. The point is kept as it is and
        // takes nothing from the next leg.
        if (cosine > kStraightCosine || cosine < kReverseCosine || a == Vector2{} ||
            b == Vector2{}) {
            points.push_back(corner);
            usedOfLeg = 0.0f;
            continue;
        }
        const float turn = std::acos(std::clamp(cosine, -1.0f, 1.0f));
        const float halfTan = std::tan(turn * 0.5f);
        // The arc may take what the previous corner left of the incoming leg and half of the
        // outgoing one, so that the next corner keeps its share.
        const float room = std::min(in.Length() - usedOfLeg, out.Length() * 0.5f);
        // The arc leaves the legs at radius * tan(turn / 2) from the corner. With radius 1, a
        // right angle and an outgoing leg of length 1, the wanted 1 is cut to 0.5, and arcRadius
        // becomes 0.5 to match, so the arc still meets both legs smoothly.
        const float tangent = std::min(radius * halfTan, std::max(room, 0.0f));
        const float arcRadius = tangent / halfTan;
        // The sign of the cross product: 1 for a left turn, -1 for a right one. It puts the centre
        // on the inner side of the bend and gives the rotation its direction.
        const float side = a.x * b.y - a.y * b.x > 0.0f ? 1.0f : -1.0f;
        const Vector2 start = corner - a * tangent;
        const Vector2 centre = start + Vector2{-a.y, a.x} * (side * arcRadius);
        // A 45-degree turn gives 4.5, rounded up to 5 steps and so six points. The minimum of 2
        // keeps a point in the middle of even a slight bend.
        const int steps =
            std::max(2, static_cast<int>(std::ceil(turn * 180.0f / std::numbers::pi_v<float> /
                                                   kArcStepDegrees)));
        const Vector2 fromCentre = start - centre;
        // Both ends are included: step 0 is the point on the incoming leg and the last step the
        // one on the outgoing leg. The straight stretches need no points of their own, as they
        // join one arc's end to the next one's start.
        for (int step = 0; step <= steps; ++step) {
            const float angle = side * turn * static_cast<float>(step) / static_cast<float>(steps);
            points.push_back(centre + Rotate(fromCentre, angle));
        }
        // At most half of the outgoing leg, so the next corner finds at least the other half free.
        usedOfLeg = tangent;
    }
    points.push_back(waypoints.back());
    return points;
}
