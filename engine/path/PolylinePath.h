// A route through the world plane made of straight segments between points, queried by the
// distance travelled along it. The game's path manager builds one from the designers' points;
// enemies, drops and the wave starter ask it where a distance lies.
//
// Distances are clamped to the path: below zero give the start, past the length give the end
// (with the end's direction and normal). Zero-length segments are skipped; a path without any
// length (no points, or all at one place) answers with its first point (the origin when empty)
// and a zero direction and normal.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class PolylinePath {
public:
    // Where a walker's last query fell: something that asks about nearby distances frame after
    // frame (an enemy walking forward) starts its search from there instead of searching the
    // whole path. Only a hint: any cursor, even a fresh one or one used on another path, gives
    // the same answers as a query without one.
    class Cursor {
    private:
        friend class PolylinePath;
        size_t segment_ = 0;
    };

    PolylinePath() = default;
    explicit PolylinePath(std::vector<Vector2> points);
    // From world positions (of marker objects, say): depth only orders drawing, so the route
    // keeps x and y and drops z.
    static PolylinePath FromPositions(const std::vector<Vector3>& positions);

    const std::vector<Vector2>& Points() const { return points_; }
    float Length() const { return starts_.empty() ? 0.0f : starts_.back(); }

    Vector2 PointAt(float distance) const;
    // The unit tangent: the way forward along the path. At a corner, the outgoing segment's.
    Vector2 DirectionAt(float distance) const;
    // The tangent turned a quarter turn counter-clockwise: left of the way forward.
    Vector2 NormalAt(float distance) const;
    // The same queries, searching from the cursor and leaving it at the segment found.
    Vector2 PointAt(float distance, Cursor& cursor) const;
    Vector2 DirectionAt(float distance, Cursor& cursor) const;
    Vector2 NormalAt(float distance, Cursor& cursor) const;

    // Distance along the path of the path point nearest to `point`; of equally near points the
    // one reached first.
    float ClosestDistance(Vector2 point) const;
    Vector2 ClosestPoint(Vector2 point) const { return PointAt(ClosestDistance(point)); }

private:
    struct Segment {
        Vector2 from;
        Vector2 direction;
        float length;
    };

    // The index of the segment that holds a distance already clamped to [0, Length()]: the last
    // one that starts at or before it. Searched over the whole path, or walked from `hint`.
    size_t SegmentIndexAt(float distance) const;
    size_t SegmentIndexFrom(size_t hint, float distance) const;
    // How far into segment `index` the clamped distance lies.
    float Along(size_t index, float distance) const {
        return std::min(distance - starts_[index], segments_[index].length);
    }
    float Clamp(float distance) const;

    std::vector<Vector2> points_;
    std::vector<Segment> segments_;
    // starts_[i] is the distance where segment i begins; the last entry is the length.
    std::vector<float> starts_;
};

}  // namespace engine
