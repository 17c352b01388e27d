/*
 * Shows one tier's picture and number on a button. Changes go through ShowCurrent, which gets the
 * picture from the manager, then sets sprite, fitted scale and number. SetTier also pops, and only
 * after the fit, because Highlight takes the scale it finds as the size to settle at.
 */
#include "game/Tower/TowerImageScaler.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Tower/TowerManager.h"
#include "game/Tower/TowerSettings.h"

TowerImageScaler::~TowerImageScaler() = default;

void TowerImageScaler::SetTier(int newTier) {
    tier = newTier;
    ShowCurrent();
    Highlight();
}

void TowerImageScaler::ShowCurrent() {
    const engine::Sprite* picture = manager != nullptr ? manager->GetTowerSprite(tier) : nullptr;
    // With no picture the old image and number stay, although tier has already changed.
    if (picture == nullptr) {
        return;
    }
    SetSprite(*picture);
    SetScale(*picture);
    SetText(*picture);
}

void TowerImageScaler::ShowNext() {
    ++tier;
    ShowCurrent();
}

void TowerImageScaler::ResetToFirst() {
    tier = 1;
    ShowCurrent();
}

void TowerImageScaler::StopAnimation() {
    // OnDestroy also comes through here, possibly with no current runtime; the tween is then left
    // alone.
    if (engine::Runtime::HasCurrent()) {
        tweener_.Kill();
    }
}

void TowerImageScaler::SetSprite(const engine::Sprite& picture) {
    image->sprite = picture;
    rect->SetSize(picture.pixelSize);
    rect->GetTransform().SetLocalScale(engine::Vector3::One());
}

void TowerImageScaler::SetScale(const engine::Sprite& picture) {
    // A pop still running would write its own scale over the fitted one.
    StopAnimation();
    TowerManager::SetTierScale(rect->GetTransform(), picture, maxRectSize);
}

void TowerImageScaler::SetText(const engine::Sprite& picture) {
    if (text == nullptr) {
        return;
    }
    engine::Vector2 position{picture.pivot.x * picture.pixelSize.x,
                             picture.pivot.y * picture.pixelSize.y};
    // Tiers past the last offset keep the last one, as they keep the last look.
    if (settings != nullptr && !settings->textOffsets.empty()) {
        size_t count = settings->textOffsets.size();
        // With 6 offsets, tier 8 gives index 5 and tier 0 gives index 0; the inner max keeps a
        // negative tier from becoming a huge size_t.
        size_t index = std::min(static_cast<size_t>(std::max(tier, 1)), count) - 1;
        position += settings->textOffsets[index] * 100.0f;
    }
    if (auto* label = text->GetRectTransform()) {
        label->SetAnchoredPosition(position);
    }
    // A 32-bit int needs at most 11 characters, and to_chars writes no terminator, so the end
    // pointer sets the length.
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, tier).ptr;
    text->text.assign(digits, end);
}

void TowerImageScaler::Highlight() {
    StopAnimation();
    engine::Transform& transform = rect->GetTransform();
    const engine::Vector3 scale = transform.LocalScale();
    // Jumps to the enlarged size and settles back: a fitted scale of 0.5 starts at 0.6 and ends at
    // 0.5.
    tweener_ = engine::Runtime::Current()
                   .Tweens()
                   .Scale(transform, scale, highlightDuration)
                   .From(scale * highlightScale)
                   .SetEase(engine::Ease::OutElastic)
                   .SetUpdate(engine::TimeStream::Unscaled);
}
