// A sprite that a skin puts into a slot: which picture, and where it sits on the slot's bone
// (offset, rotation, scale) with its own tint. Read from content, with the picture copied from
// the sprite library so that drawing needs no lookup.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/Affine2D.h"

namespace engine::skeleton {

struct Attachment {
    std::string name;
    // The picture with its pivot moved to its centre: a mirrored skeleton flips each part about
    // the point it is placed at, and a backend flips a picture within its rectangle, so the two
    // only agree at the centre. The picture's own pivot is kept in `placement` instead.
    Sprite sprite;
    Color color = Color::White();
    // From the bone's frame to the picture's centre: the offset, rotation and scale given in
    // content, which place the picture's own pivot, then the step from that pivot to the centre.
    Affine2D placement;
};

}  // namespace engine::skeleton
