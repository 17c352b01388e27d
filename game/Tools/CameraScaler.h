// Sizes the orthographic camera on the same object to the screen, so that a world
// `referenceSize` units wide always fits and at least `minConstraint` units of half-height show.
// Applied when the object is created; the desktop window can be resized, so it re-applies when
// the camera's pixel size changes.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"

class CameraScaler : public engine::Component {
public:
    struct Settings {
        float referenceSize = 10.0f;
        float minConstraint = 8.0f;
    };

    explicit CameraScaler(Settings settings) : settings_(settings) {}

    // Takes the camera of this object and sets its size; call once the component is attached.
    void Apply();
    void Tick() override;

    static float OrthographicSizeFor(const Settings& settings, int pixelWidth, int pixelHeight);

private:
    Settings settings_;
    engine::Camera* camera_ = nullptr;
    int appliedWidth_ = 0;
    int appliedHeight_ = 0;
};
