// How every enemy's body moves and reacts: the skeleton's animation names for walking, hits and
// deaths, the walk's speed coupling, the hit pulse and its colours, and the fade after death.
// A settings asset (content/settings/EnemyAnimationSettings.json) shared by all enemies; each
// EnemyAnimator reads it.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Result.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"

namespace engine::skeleton {
class SkeletonData;
}

class EnemyAnimationSettings {
public:
    // Looped walks while Up, and while Left or Right (the sideways walk faces right and is
    // mirrored for Left).
    std::string moveUpAnimation;
    std::string moveSidewaysAnimation;
    // The walk plays at animationBaseSpeed when the enemy walks at animationReferenceSpeed, and
    // its time scale changes by animationSpeedCoefficient per unit of speed above that.
    float animationReferenceSpeed = 1.0f;
    float animationBaseSpeed = 1.0f;
    float animationSpeedCoefficient = 0.0f;
    // One-shot hit animations by direction, and the blend back to the walk.
    std::string hitUpAnimation;
    std::string hitSidewaysAnimation;
    float hitMixToNormal = 0.0f;
    // The colour and scale pulse of a hit: its length, its shape (elapsed fraction to blend, so
    // a curve that rises and falls flashes), the plain hit colour and the scale it swells to.
    float hitDuration = 0.0f;
    engine::Curve hitCurve;
    engine::Color hitColor{1.0f, 0.0f, 0.0f, 1.0f};
    float hitScale = 1.0f;
    std::string deathUpLeftAnimation;
    std::string deathUpRightAnimation;
    std::string deathSidewaysLeftAnimation;
    std::string deathSidewaysRightAnimation;
    std::string explodeUpAnimation;
    std::string explodeSidewaysAnimation;
    // Percent, 0..100.
    float explosionChance = 0.0f;
    float waitTimeBeforeFadeOut = 0.0f;
    float deathFadeOutDuration = 0.0f;
    // Hit colours of Poison, Freeze, AreaDamage and a Cop's deflection.
    engine::Color poisonColor = engine::Color::White();
    engine::Color freezeColor = engine::Color::White();
    engine::Color damageColor = engine::Color::White();
    engine::Color deflectColor = engine::Color::White();

    // Reads the file; every animation it names must be one of `skeleton`'s, so that a misspelt
    // name stops start-up instead of leaving enemies frozen in their setup pose.
    static engine::Result<EnemyAnimationSettings> Load(
        const std::filesystem::path& file, const engine::skeleton::SkeletonData& skeleton);
};
