/*
 * Turns a list of points into a path measured by travelled distance. The constructor builds the
 * segments and the distance at which each starts; queries clamp a distance, find its segment and
 * read a point or direction from it. Lookups either search all starts or walk from the segment
 * kept in a caller's cursor, and both give the same segment.
 */
#include "engine/path/PolylinePath.h"

#include <algorithm>

namespace engine {

// Points (0, 0), (3, 0), (3, 0), (3, 4) give two segments of lengths 3 and 4, and starts 0, 3, 7.
PolylinePath::PolylinePath(std::vector<Vector2> points) : points_(std::move(points)) {
    float distance = 0.0f;
    for (size_t i = 1; i < points_.size(); ++i) {
        Vector2 delta = points_[i] - points_[i - 1];
        float length = delta.Length();
        // Repeated points add no segment; dividing by their zero length would give a NaN
        // direction.
        if (length <= 0.0f) {
            continue;
        }
        segments_.push_back({points_[i - 1], delta / length, length});
        starts_.push_back(distance);
        distance += length;
    }
    // The total length is stored as a closing entry, so a path with segments has one more start
    // than segments.
    if (!segments_.empty()) {
        starts_.push_back(distance);
    }
}

PolylinePath PolylinePath::FromPositions(const std::vector<Vector3>& positions) {
    std::vector<Vector2> points;
    points.reserve(positions.size());
    for (const Vector3& p : positions) {
        points.push_back(p.XY());
    }
    return PolylinePath(std::move(points));
}

float PolylinePath::Clamp(float distance) const {
    // Written so that a NaN distance lands on the start.
    if (!(distance > 0.0f)) {
        return 0.0f;
    }
    return std::min(distance, Length());
}

// Needs at least one segment. A joint belongs to the segment that begins there: with starts 0, 3,
// 7, distance 3 gives index 1, and so does the end at 7.
size_t PolylinePath::SegmentIndexAt(float distance) const {
    // The end belongs to the last segment, so the length entry is left out of the search.
    auto firstAfter = std::upper_bound(starts_.begin(), starts_.end() - 1, distance);
    return firstAfter == starts_.begin() ? 0 : size_t(firstAfter - starts_.begin()) - 1;
}

// Needs at least one segment, as the size minus one would wrap around otherwise. The walk is short
// when successive distances are close, as for something moving along the path.
size_t PolylinePath::SegmentIndexFrom(size_t hint, float distance) const {
    // Both walks stop at the last segment starting at or before the distance, as the search
    // does, from wherever the hint points.
    const size_t last = segments_.size() - 1;
    // A hint beyond this path, such as one left from a longer path, is pulled back to the last
    // segment.
    size_t index = std::min(hint, last);
    while (index < last && starts_[index + 1] <= distance) {
        ++index;
    }
    while (index > 0 && starts_[index] > distance) {
        --index;
    }
    return index;
}

Vector2 PolylinePath::PointAt(float distance) const {
    // A path without segments may still have a point, when it was given just one or all coincide;
    // that point then answers for every distance.
    if (segments_.empty()) {
        return points_.empty() ? Vector2{} : points_.front();
    }
    const float clamped = Clamp(distance);
    const size_t index = SegmentIndexAt(clamped);
    return segments_[index].from + segments_[index].direction * Along(index, clamped);
}

Vector2 PolylinePath::PointAt(float distance, Cursor& cursor) const {
    if (segments_.empty()) {
        return points_.empty() ? Vector2{} : points_.front();
    }
    const float clamped = Clamp(distance);
    // Stores the segment found, so the next call with this cursor starts walking from here.
    cursor.segment_ = SegmentIndexFrom(cursor.segment_, clamped);
    const Segment& segment = segments_[cursor.segment_];
    return segment.from + segment.direction * Along(cursor.segment_, clamped);
}

// The direction does not turn gradually: it jumps at a joint to that of the next segment, and is
// zero when there are no segments.
Vector2 PolylinePath::DirectionAt(float distance) const {
    if (segments_.empty()) {
        return {};
    }
    return segments_[SegmentIndexAt(Clamp(distance))].direction;
}

Vector2 PolylinePath::DirectionAt(float distance, Cursor& cursor) const {
    if (segments_.empty()) {
        return {};
    }
    cursor.segment_ = SegmentIndexFrom(cursor.segment_, Clamp(distance));
    return segments_[cursor.segment_].direction;
}

// Turns the direction a quarter counter-clockwise, so the normal points left of travel: (1, 0)
// gives (0, 1).
Vector2 PolylinePath::NormalAt(float distance) const {
    Vector2 direction = DirectionAt(distance);
    return {-direction.y, direction.x};
}

Vector2 PolylinePath::NormalAt(float distance, Cursor& cursor) const {
    Vector2 direction = DirectionAt(distance, cursor);
    return {-direction.y, direction.x};
}

// Projects the point onto each segment, clamps to its ends and keeps the nearest. On the path with
// starts 0, 3, 7, point (1, 1) is at squared distance 1 from the first segment and 4 from the
// second, so the result is 1. Without segments it is 0.
float PolylinePath::ClosestDistance(Vector2 point) const {
    float best = 0.0f;
    float bestSqr = -1.0f;
    for (size_t i = 0; i < segments_.size(); ++i) {
        const Segment& segment = segments_[i];
        float along =
            std::clamp(Vector2::Dot(point - segment.from, segment.direction), 0.0f, segment.length);
        float sqr = (segment.from + segment.direction * along - point).SqrLength();
        // The negative start value means nothing is found yet; the strict comparison lets the
        // earlier segment win a tie.
        if (bestSqr < 0.0f || sqr < bestSqr) {
            bestSqr = sqr;
            best = starts_[i] + along;
        }
    }
    return best;
}

}  // namespace engine
