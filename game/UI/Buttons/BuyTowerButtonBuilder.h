// Makes the HUD's buy-tower button on the panel's "Buy Button" image (which becomes the button's
// depth): the face with its price label, coin and tier picture from the designers' layout, the
// pressable part, the tier picture's scaler and the BuyTowerButtonWithScaler that drives them.
// SceneBuilder calls it once the HUD and its popup exist; UIManager initializes the button.
#pragma once

namespace engine {
class SceneObject;
class SpriteCatalog;
}  // namespace engine

class Popup;

namespace UI::Buttons {

struct BuyTowerButtonLayout;
struct ButtonSettings;
class BuyTowerButtonWithScaler;

class BuyTowerButtonBuilder {
public:
    BuyTowerButtonBuilder(const BuyTowerButtonLayout& layout, const ButtonSettings& settings,
                          const engine::SpriteCatalog& sprites)
        : layout_(layout), settings_(settings), sprites_(sprites) {}

    // `buyButton` needs a RectTransform and an Image. Everything handed in must outlive the
    // button.
    BuyTowerButtonWithScaler& Build(engine::SceneObject& buyButton, Popup& popup) const;

    // The button built under the canvas, or nullptr.
    static BuyTowerButtonWithScaler* Find(const engine::SceneObject& canvas);

private:
    const BuyTowerButtonLayout& layout_;
    const ButtonSettings& settings_;
    const engine::SpriteCatalog& sprites_;
};

}  // namespace UI::Buttons
