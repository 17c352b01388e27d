/*
 * Works out one barrel's starting state from its tower's stats and its own shares.
 */
#include "game/Tower/BulletPoint.h"

#include "game/Tower/TowerSetup.h"
#include "game/Tower/TowerStats.h"

// A period of 2 seconds and a phase of 0.25 start the timer at 1.5.
BulletPoint::BulletPoint(engine::Transform& spawnPoint, engine::Transform& barrelTransform,
                         engine::Vector2 bulletScale, const PointData& point,
                         const TowerStats& stats)
    : timer(stats.timeLength - stats.timeLength * point.offset),
      damage(stats.damage * point.damage),
      offset(stats.timeLength * point.offset),
      scale(bulletScale),
      spawn(&spawnPoint),
      barrel(&barrelTransform),
      bullet(point.bullet) {}
