// One barrel of a tower: where its bullets appear, how big they are, what they carry and where it
// stands in the fire period. TowerShooting builds one per barrel of the tier's look and counts
// its timer; the tower's animator squashes the barrel when it fires.
#pragma once

#include "engine/math/Vector.h"

struct BulletSetup;
struct PointData;
struct TowerStats;

namespace engine {
class Transform;
}

struct BulletPoint {
    // The timer starts at the period less the phase, so a barrel of phase 0 is ready at once
    // and one of phase f fires f periods later.
    BulletPoint(engine::Transform& spawn, engine::Transform& barrel, engine::Vector2 scale,
                const PointData& point, const TowerStats& stats);

    // Seconds since this barrel's last shot.
    float timer = 0.0f;
    // Damage of one bullet: the tier's damage times the barrel's share.
    double damage = 0.0;
    // Seconds into the period at which this barrel fires.
    float offset = 0.0f;
    engine::Vector2 scale{1.0f, 1.0f};
    engine::Transform* spawn = nullptr;
    engine::Transform* barrel = nullptr;
    const BulletSetup* bullet = nullptr;
};
