/*
 * Derives the camera's half-height from the screen's proportions and remembers the pixel size
 * used, so Tick recalculates only after a change.
 */
#include "game/Tools/CameraScaler.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

float CameraScaler::OrthographicSizeFor(const Settings& settings, int pixelWidth, int pixelHeight) {
    const float width = static_cast<float>(std::max(pixelWidth, 1));
    const float height = static_cast<float>(pixelHeight);
    // With the default settings, 1080 by 1920 pixels give 8.89, while 1920 by 1080 gives 2.81 and
    // is raised to 8.
    return std::max(settings.referenceSize * height / width * 0.5f, settings.minConstraint);
}

void CameraScaler::Apply() {
    camera_ = Object().GetComponent<engine::Camera>();
    if (camera_ == nullptr) {
        return;
    }
    appliedWidth_ = camera_->PixelWidth();
    appliedHeight_ = camera_->PixelHeight();
    camera_->SetOrthographicSize(OrthographicSizeFor(settings_, appliedWidth_, appliedHeight_));
}

void CameraScaler::Tick() {
    if (camera_ != nullptr &&
        (camera_->PixelWidth() != appliedWidth_ || camera_->PixelHeight() != appliedHeight_)) {
        Apply();
    }
}
