#include "game/UI/Buttons/PurchaseLooks.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace UI::Buttons {

namespace {

void Put(engine::Image* image, const engine::Sprite* sprite) {
    if (image == nullptr || sprite == nullptr) {
        return;
    }
    // Re-checks run on every money change; assigning the same picture again would copy its
    // name each time for nothing.
    if (!image->sprite.has_value() || image->sprite->name != sprite->name) {
        image->sprite = *sprite;
    }
}

}  // namespace

void PurchaseLooks::Show(bool enabled) const {
    Put(faceImage, enabled ? enabledFace : disabledFace);
    Put(depthImage, enabled ? enabledDepth : disabledDepth);
}

}  // namespace UI::Buttons
