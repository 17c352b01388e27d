/*
 * Blends a look's renderers from white toward gold by the tiers above the look.
 */
#include "game/Tower/TowerLookTint.h"

#include <algorithm>
#include <utility>

#include "engine/render/SpriteRenderer.h"

// At least 1, because Apply divides by it.
TowerLookTint::TowerLookTint(std::vector<engine::SpriteRenderer*> renderers, engine::Color gold,
                             int fullTiers)
    : renderers_(std::move(renderers)), gold_(gold), fullTiers_(std::max(fullTiers, 1)) {}

void TowerLookTint::Apply(int tiersAboveLook) {
    // With fullTiers_ at 4, one tier above gives 0.25; six give 1.
    const float share =
        std::clamp(static_cast<float>(tiersAboveLook) / static_cast<float>(fullTiers_), 0.0f, 1.0f);
    current_ = engine::Color::Lerp(engine::Color::White(), gold_, share);
    for (engine::SpriteRenderer* renderer : renderers_) {
        renderer->color = current_;
    }
}
