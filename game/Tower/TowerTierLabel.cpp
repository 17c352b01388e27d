#include "game/Tower/TowerTierLabel.h"

#include <charconv>

#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

void TowerTierLabel::Show(int tier) {
    // to_chars into a stack buffer: short numbers fit the string's own storage, so showing a
    // tier on an upgrade allocates nothing.
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, tier).ptr;
    text_.text.assign(digits, end);
}

void TowerTierLabel::PrepareDraw() {
    GetTransform().SetRotation(engine::Quaternion::Identity());
}
