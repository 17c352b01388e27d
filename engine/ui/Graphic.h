// Base of every drawn UI element (images and text labels): a colour and whether the finger can
// hit it. It draws over the rectangle of the RectTransform on its object; without one, or
// outside a canvas, it is not drawn.
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    using RoleOwner = Graphic;
    static constexpr ComponentRole kRole = ComponentRole::Graphic;

    Graphic() { AddRole(kRole); }

    Color color = Color::White();
    // Hit by UI raycasts (whatever its alpha: an invisible panel can still catch the finger).
    bool raycastTarget = true;
    // A disabled graphic is neither drawn nor hit.
    bool enabled = true;

    RectTransform* GetRectTransform() const;
};

}  // namespace engine
