/*
 * Puts the marks of a tier onto sprite renderers made beforehand: the badge's colour, the frame
 * and a centred row of pips. Each call sets them all again from the ladder's answer, so nothing of
 * the tier shown before remains. Badge and frame may be null, the pips may not.
 */
#include "game/Tower/TowerTierMarks.h"

#include <utility>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"

TowerTierMarks::TowerTierMarks(Parts parts, const TierLadder& ladder, int lookCount,
                               float pipHeight)
    : parts_(std::move(parts)), ladder_(ladder), lookCount_(lookCount), pipHeight_(pipHeight) {}

void TowerTierMarks::Show(int tier) {
    shown_ = ladder_.MarksOf(tier, lookCount_);
    if (parts_.badge != nullptr) {
        parts_.badge->color = shown_.color;
    }
    // A negative band means the tier has none, and must not be used as an index.
    const bool banded = shown_.band >= 0;
    const engine::Color bandColor =
        banded ? ladder_.bands[static_cast<size_t>(shown_.band)].color : engine::Color::White();
    if (parts_.frame != nullptr) {
        parts_.frame->enabled = banded;
        parts_.frame->color = bandColor;
    }
    // The shown pips centred under the badge.
    const float step = kPipSpacing / engine::Sprite::kReferencePixelsPerUnit;
    // Three pips start one step left of the centre, a single one sits on it.
    const float first = -0.5f * step * static_cast<float>(shown_.pips - 1);
    for (size_t i = 0; i < parts_.pips.size(); ++i) {
        engine::SpriteRenderer* pip = parts_.pips[i];
        const bool on = static_cast<int>(i) < shown_.pips;
        pip->enabled = on;
        if (on) {
            pip->color = bandColor;
            pip->GetTransform().SetLocalPosition(
                {first + step * static_cast<float>(i), pipHeight_, 0.0f});
        }
    }
}
