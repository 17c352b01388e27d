// The orthographic camera that looks at the 2D world: where it stands (its object's position),
// how much of the world it shows (orthographic size = half the visible height in world units)
// and the pixel size of the screen it fills. Game code converts between screen, viewport and
// world through it; the front end sets the screen size and draws what it sees.
//
// Screen space is in pixels with the origin at the bottom-left and y up, like the world; the
// front end flips window coordinates (top-left origin) into it. Viewport space runs from (0, 0)
// at the bottom-left to (1, 1) at the top-right. The z of a screen or viewport point is the
// distance in front of the camera (world z minus camera z), so conversions round-trip.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    void SetPixelSize(int width, int height);
    float Aspect() const;
    // Half the visible width and height in world units.
    Vector2 HalfExtents() const;

    Color backgroundColor{0.486f, 0.776f, 0.353f, 1.0f};

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    // The camera the game looks through: the one set by SetMain while it is alive and active,
    // otherwise the most recently created active camera; nullptr when there is none.
    static Camera* Main();
    static void SetMain(Camera* camera);

    // The size of the screen in pixels. New cameras take it; setting it resizes every live
    // camera. The front end calls it when the window (or the screenshot) changes size.
    static void SetScreenSize(int width, int height);
    static int ScreenWidth() { return screenWidth_; }
    static int ScreenHeight() { return screenHeight_; }

private:
    float orthographicSize_ = 5.0f;
    int pixelWidth_;
    int pixelHeight_;

    static inline std::vector<Camera*> cameras_;
    static inline Camera* main_ = nullptr;
    // The reference resolution of the game until the front end says otherwise.
    static inline int screenWidth_ = 1080;
    static inline int screenHeight_ = 1920;
};

}  // namespace engine
