// The tier number on a tower: a world-space text over the badge of the body, kept upright while
// the tower turns so it always reads the right way. TowerBuilder puts one on the last child of
// every look's body; the tower's activation shows its tier through it. Only the picture reads
// which way the number faces, so it is turned upright before each drawn frame, after everything
// that turns the tower (aiming, the turn tweens) has moved it.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class TowerTierLabel : public engine::Component {
public:
    explicit TowerTierLabel(engine::Text& text) : text_(text) {}

    // The tier as a decimal number.
    void Show(int tier);
    // No rotation in the world, whatever the tower's.
    void PrepareDraw() override;

    engine::Text& Label() const { return text_; }

private:
    engine::Text& text_;
};
