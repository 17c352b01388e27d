// Builds the interface of the game scene that the designers lay out in views.json: every view
// under the canvas's "Views" object (each with its alpha group, animator and view class) and the
// HUD popup above them. SceneBuilder calls it before the managers are created, so the view
// manager finds the views when it initializes.
#pragma once

#include "game/Scene/ViewsLayout.h"

namespace engine {
class Runtime;
class SceneObject;
class SpriteCatalog;
}  // namespace engine

class Popup;
class ViewScript;

class ViewsBuilder {
public:
    ViewsBuilder(engine::Runtime& runtime, const engine::SpriteCatalog& sprites,
                 const ViewsLayout& layout)
        : runtime_(runtime), sprites_(sprites), layout_(layout) {}

    // `canvas` is the game canvas, with its "Views" child already made.
    void Build(engine::SceneObject& canvas);

    // The parent of the views under the game canvas, and the HUD popup (a direct child of the
    // canvas); nullptr when the scene has none.
    static engine::SceneObject* FindViewsParent(const engine::SceneObject& canvas);
    static Popup* FindPopup(const engine::SceneObject& canvas);

    // The view component of that type, added to the object.
    static ViewScript& AddView(engine::SceneObject& object, ViewType type);

private:
    engine::Runtime& runtime_;
    const engine::SpriteCatalog& sprites_;
    const ViewsLayout& layout_;
};
