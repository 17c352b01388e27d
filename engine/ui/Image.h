// A UI picture: a sprite (or a plain colour rectangle without one) stretched over its rectangle,
// drawn whole, sliced (the sprite's border keeps its size, the middle stretches) or filled to a
// fraction, as loading bars, timers and sliders show progress.
#pragma once

#include <algorithm>
#include <optional>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    using RoleOwner = Image;
    static constexpr ComponentRole kRole = ComponentRole::Image;

    Image() { AddRole(kRole); }

    enum class Type { Simple, Sliced, Filled };
    // Horizontal fills from the left, Vertical from the bottom, Radial360 clockwise from the top.
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::optional<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Draws the sprite at its own proportions, as large as fits, centred in the rectangle (for
    // icons in slots of another shape).
    bool preserveAspect = false;

    // Only a Filled image uses it; kept within 0..1.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
