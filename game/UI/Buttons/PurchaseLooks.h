// The two looks of a purchase button, enabled and disabled: a face and a depth sprite each, put
// into the button's face and depth images. The buy-tower and buy-plot buttons switch it whenever
// their check changes.
#pragma once

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace UI::Buttons {

struct PurchaseLooks {
    const engine::Sprite* enabledFace = nullptr;
    const engine::Sprite* enabledDepth = nullptr;
    const engine::Sprite* disabledFace = nullptr;
    const engine::Sprite* disabledDepth = nullptr;
    engine::Image* faceImage = nullptr;
    engine::Image* depthImage = nullptr;

    // Puts the sprites of that state into the images (missing pieces are skipped).
    void Show(bool enabled) const;
};

}  // namespace UI::Buttons
