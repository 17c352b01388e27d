// The tier marks of one tower look (TierLadder): the badge behind the number in the tier's
// colour, the band's frame round the plate and the band's pips under the badge. A component on
// each look object, made by TowerBuilder with room for a full band of pips; the tower's animator
// shows the tier through it when the tower activates, which allocates nothing.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/Tower/TierLadder.h"

namespace engine {
class SpriteRenderer;
}

class TowerTierMarks : public engine::Component {
public:
    struct Parts {
        engine::SpriteRenderer* badge = nullptr;
        engine::SpriteRenderer* frame = nullptr;
        std::vector<engine::SpriteRenderer*> pips;
    };
    // Pixels between the centres of two pips.
    static constexpr float kPipSpacing = 20.0f;

    // `ladder` is shared by every tower and outlives them; `lookCount` is how many looks the
    // tiers climb through before the bands begin.
    TowerTierMarks(Parts parts, const TierLadder& ladder, int lookCount, float pipHeight);

    void Show(int tier);
    const TierLadder::Marks& Shown() const { return shown_; }
    const Parts& GetParts() const { return parts_; }

private:
    Parts parts_;
    const TierLadder& ladder_;
    int lookCount_;
    // Where the row of pips sits under the badge, in world units.
    float pipHeight_;
    TierLadder::Marks shown_;
};
