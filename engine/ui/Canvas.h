// The root of a user interface: a surface of canvas units laid over the camera's whole view, so
// UI elements have world positions that line up with the board. Its size follows the screen
// through a scale factor against the 1080 × 1920 reference resolution; matching the width (the
// default) keeps 1080 canvas units across, exactly the 10 world units the camera shows.
//
// The canvas places its own object each frame (and before any world query): at the camera's
// bottom-left corner, scaled to world units per canvas unit. The whole canvas is one unit of the
// draw order, with its own sorting layer and order; its graphics draw in tree order inside it.
// A canvas below another canvas draws as part of the outer one.
//
// A world-space canvas is instead an ordinary object of the world: it keeps the size it is
// given and goes wherever its transform puts it, its object's scale being world units per
// canvas unit. Labels that belong to a world object (a tower's tier number) use one; it draws as
// its own unit of the draw order even below another canvas, so it stays with its object.
#pragma once

#include <cstdint>

#include "engine/math/Vector.h"
#include "engine/render/SortKey.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;
class SceneObject;

class Canvas : public Component {
public:
    using RoleOwner = Canvas;
    static constexpr ComponentRole kRole = ComponentRole::Canvas;

    Canvas() { AddRole(kRole); }

    Vector2 referenceResolution{1080.0f, 1920.0f};
    // 0 matches the width, 1 the height, between blends them logarithmically.
    float matchWidthOrHeight = 0.0f;
    // The canvas stands this far in front of the camera; it only matters for depth sorting.
    float planeDistance = 10.0f;
    int sortingLayer = 0;
    int sortingOrder = 0;
    // The camera the canvas covers; the main camera when unset.
    Camera* worldCamera = nullptr;
    // Left where its transform puts it, at the size SetSize gives (see above).
    bool worldSpace = false;
    // Below another canvas: placed and sized by it like any element, but drawn as a unit of its
    // own with this canvas's layer and order, and hit by taps in that place (the game's views
    // stand above the towers that wait in the HUD's panel).
    bool overrideSorting = false;

    Camera* GetCamera() const;
    // Screen pixels per canvas unit and the canvas size, as of the last refresh.
    float ScaleFactor() const { return scaleFactor_; }
    Vector2 Size() const { return size_; }
    // The canvas rectangle in its own units: the origin is its lower-left corner.
    Rect LocalRect() const { return {0.0f, 0.0f, size_.x, size_.y}; }

    // A world point seen through the camera, as canvas units from the lower-left corner: the
    // viewport position times the canvas size.
    Vector2 GetPositionInCanvas(Vector3 world);
    Vector3 CanvasToWorldPoint(Vector2 canvasPoint);

    // The size of a world-space canvas, in canvas units (a screen canvas takes the screen's).
    void SetSize(Vector2 size) { Resize(size); }

    // Follows the camera and the screen: resizes (keeping every element's anchored position)
    // and re-places the canvas object. Cheap when nothing changed. Without a camera the canvas
    // keeps its size and its object is left where it is.
    void Refresh();
    void Tick() override { Refresh(); }

    SortKey Key() const;
    // The outermost canvas at or above the object, or nullptr.
    static Canvas* RootCanvasOf(const SceneObject& object);
    // The canvas whose place in the draw order the object's graphics take: the nearest
    // world-space or sorting-overriding canvas at or above it, else the outermost one.
    static Canvas* SortingCanvasOf(const SceneObject& object);

private:
    // Everything a refresh reads. A canvas refreshes on every tick and before every world query,
    // and almost always finds the camera, the screen and its own place as it left them: then
    // there is nothing to work out again. The canvas's own pose version stands for its transform
    // and every ancestor's (the parent's scale among them): any change to them makes it grow.
    struct Placement {
        const Camera* camera = nullptr;
        int pixelWidth = 0;
        int pixelHeight = 0;
        float orthographicSize = 0.0f;
        Vector3 eye{};
        Vector2 referenceResolution{};
        float matchWidthOrHeight = 0.0f;
        float planeDistance = 0.0f;
        uint64_t poseVersion = 0;
        bool operator==(const Placement&) const = default;
    };
    Placement CurrentPlacement(const Camera& camera) const;
    void Resize(Vector2 size);

    Vector2 size_{1080.0f, 1920.0f};
    float scaleFactor_ = 1.0f;
    bool refreshing_ = false;
    // What the last refresh placed the canvas against; a camera pointer of null never matches.
    Placement placedFor_;
    uint64_t creation_ = SortKey::NextCreationIndex();
};

}  // namespace engine
