// The colour of one tower look: tiers past the last look keep its drawing and its barrels turn
// toward gold with every tier above, so a tier 8 still reads stronger than a tier 6. A component on
// each look object, made by TowerBuilder; the tower's animator applies it when the tower activates.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class SpriteRenderer;
}

class TowerLookTint : public engine::Component {
public:
    // `renderers` are the parts that turn gold (the look's steel barrels); full gold after
    // `fullTiers` tiers above the look.
    TowerLookTint(std::vector<engine::SpriteRenderer*> renderers, engine::Color gold,
                  int fullTiers);

    // 0 or less shows the drawing's own colours.
    void Apply(int tiersAboveLook);
    engine::Color Current() const { return current_; }

private:
    std::vector<engine::SpriteRenderer*> renderers_;
    engine::Color gold_;
    int fullTiers_;
    engine::Color current_ = engine::Color::White();
};
