// The picture and number of a tier on the buy button: the tier's tower picture fitted into a
// frame, its number placed on the picture where that look carries its badge, and a pop when
// the tier changes. A screen component on the buy button; the button drives it when the tier of
// bought towers changes.
#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

class TowerManager;
struct TowerSettings;

namespace engine {
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace engine

class TowerImageScaler : public engine::Component {
public:
    // The picture's rectangle, the picture, and the tier number (a child of the rectangle
    // anchored at its lower-left corner).
    engine::RectTransform* rect = nullptr;
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
    // The pop: seconds, and the size factor it jumps to.
    float highlightDuration = 0.5f;
    float highlightScale = 1.2f;
    // The frame, in pixels, that the picture must fit.
    engine::Vector2 maxRectSize{200.0f, 200.0f};
    int tier = 1;
    // For the pictures, and for the number's offsets.
    const TowerManager* manager = nullptr;
    const TowerSettings* settings = nullptr;

    ~TowerImageScaler() override;

    // Shows the tier and pops.
    void SetTier(int newTier);
    void ShowCurrent();
    // The tier after the shown one, without a pop.
    void ShowNext();
    void ResetToFirst();
    void StopAnimation();

    void OnDestroy() override { StopAnimation(); }

private:
    void SetSprite(const engine::Sprite& picture);
    void SetScale(const engine::Sprite& picture);
    void SetText(const engine::Sprite& picture);
    void Highlight();

    engine::Tween tweener_;
};
