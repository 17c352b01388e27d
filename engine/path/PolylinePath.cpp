#include "engine/path/PolylinePath.h"

#include <algorithm>

namespace engine {

PolylinePath::PolylinePath(std::vector<Vector2> points) : points_(std::move(points)) {
    float distance = 0.0f;
    for (size_t i = 1; i < points_.size(); ++i) {
        Vector2 delta = points_[i] - points_[i - 1];
        float length = delta.Length();
        if (length <= 0.0f) {
            continue;
        }
        segments_.push_back({points_[i - 1], delta / length, length});
        starts_.push_back(distance);
        distance += length;
    }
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

const PolylinePath::Segment& PolylinePath::SegmentAt(float distance, float& along) const {
    // The last segment whose start is at or before the distance; the end belongs to the last.
    auto firstAfter = std::upper_bound(starts_.begin(), starts_.end() - 1, distance);
    size_t index = firstAfter == starts_.begin() ? 0 : size_t(firstAfter - starts_.begin()) - 1;
    index = std::min(index, segments_.size() - 1);
    const Segment& segment = segments_[index];
    along = std::min(distance - starts_[index], segment.length);
    return segment;
}

Vector2 PolylinePath::PointAt(float distance) const {
    if (segments_.empty()) {
        return points_.empty() ? Vector2{} : points_.front();
    }
    float along = 0.0f;
    const Segment& segment = SegmentAt(Clamp(distance), along);
    return segment.from + segment.direction * along;
}

Vector2 PolylinePath::DirectionAt(float distance) const {
    if (segments_.empty()) {
        return {};
    }
    float along = 0.0f;
    return SegmentAt(Clamp(distance), along).direction;
}

Vector2 PolylinePath::NormalAt(float distance) const {
    Vector2 direction = DirectionAt(distance);
    return {-direction.y, direction.x};
}

float PolylinePath::ClosestDistance(Vector2 point) const {
    float best = 0.0f;
    float bestSqr = -1.0f;
    for (size_t i = 0; i < segments_.size(); ++i) {
        const Segment& segment = segments_[i];
        float along =
            std::clamp(Vector2::Dot(point - segment.from, segment.direction), 0.0f, segment.length);
        float sqr = (segment.from + segment.direction * along - point).SqrLength();
        if (bestSqr < 0.0f || sqr < bestSqr) {
            bestSqr = sqr;
            best = starts_[i] + along;
        }
    }
    return best;
}

}  // namespace engine
