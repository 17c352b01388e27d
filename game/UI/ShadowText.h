// A text drawn twice, a dark shadow label under a bright face label, which must always read the
// same: every change goes through Set, which writes both. Used by the banners, the popup, prices
// and the developer swipers.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class ShadowText : public engine::Component {
public:
    ShadowText(engine::Text& shadow, engine::Text& face) : shadow_(shadow), face_(face) {}

    engine::Text& TextShadow() const { return shadow_; }
    engine::Text& TextFace() const { return face_; }

    void Set(const std::string& text);
    // The plain decimal text of the value, without grouping.
    void Set(int value);

private:
    engine::Text& shadow_;
    engine::Text& face_;
};
