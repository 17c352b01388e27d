/*
 * Turns the parsed layout into scene objects in three steps: the views under "Views", then the
 * optional popup directly on the canvas, then the extra elements under "HUD". ElementBuilder makes
 * each element from its layout, and the code here adds to a view's root the script, canvas group
 * and animator that make it a view. The static lookups search the canvas's direct children.
 */
#include "game/Scene/ViewsBuilder.h"

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/UI/Popup.h"
#include "game/UI/Views/BuyPlotView.h"
#include "game/UI/Views/ElementBuilder.h"
#include "game/UI/Views/SettingsView.h"
#include "game/UI/Views/TutorialView.h"
#include "game/UI/Views/WaveCompletedView.h"
#include "game/UI/Views/WaveFailedView.h"
#include "game/UI/Views/WaveStartView.h"

void ViewsBuilder::Build(engine::SceneObject& canvas) {
    ElementBuilder elements(runtime_, sprites_, layout_.animations);
    engine::SceneObject* viewsParent = FindViewsParent(canvas);
    // Ends the whole build, so the popup and the HUD elements are not built either.
    if (viewsParent == nullptr) {
        runtime_.GetLog().Error("the game canvas has no \"Views\" object");
        return;
    }
    for (const ViewsLayout::View& view : layout_.views) {
        engine::SceneObject& object = elements.Build(view.root, *viewsParent);
        // The script has to be added before the canvas group, because its Group() decides whether
        // the view blocks raycasts: Focused gives true, any other group false.
        ViewScript& script = AddView(object, view.type);
        // Banners let the finger through to the board; panels catch it.
        object.AddComponent<engine::CanvasGroup>().blocksRaycasts =
            script.Group() == ViewGroup::Focused;
        // Content loading has read every animation file that a view names.
        if (auto clips = layout_.animations.find(view.animations);
            clips != layout_.animations.end()) {
            // Views that name the same animation file find the same map entry, and so get the same
            // controller.
            object.AddComponent<engine::Animator>(clips->second);
        }
    }
    // The parent is the canvas rather than the "Views" object because FindPopup looks no deeper
    // than the canvas's direct children.
    if (layout_.popup) {
        elements.Build(*layout_.popup, canvas);
    }
    if (engine::SceneObject* hud = canvas.Find("HUD"); hud != nullptr) {
        for (const ElementLayout& element : layout_.hud) {
            elements.Build(element, *hud);
        }
    }
}

// The first direct child with exactly this name wins; a "Views" object nested deeper is not found.
engine::SceneObject* ViewsBuilder::FindViewsParent(const engine::SceneObject& canvas) {
    for (engine::SceneObject* child : canvas.Children()) {
        if (child->Name() == "Views") {
            return child;
        }
    }
    return nullptr;
}

// Tests each direct child for a Popup component, whatever its name. A popup nested inside a view
// is not returned.
Popup* ViewsBuilder::FindPopup(const engine::SceneObject& canvas) {
    for (engine::SceneObject* child : canvas.Children()) {
        if (auto* popup = child->GetComponent<Popup>()) {
            return popup;
        }
    }
    return nullptr;
}

ViewScript& ViewsBuilder::AddView(engine::SceneObject& object, ViewType type) {
    switch (type) {
        case ViewType::Settings:
            return object.AddComponent<SettingsView>();
        case ViewType::BuyPlot:
            return object.AddComponent<BuyPlotView>();
        case ViewType::WaveStart:
            return object.AddComponent<WaveStartView>();
        case ViewType::WaveCompleted:
            return object.AddComponent<WaveCompletedView>();
        case ViewType::WaveFailed:
            return object.AddComponent<WaveFailedView>();
        case ViewType::Tutorial:
            break;
    }
    // Tutorial leaves the switch and ends here, which gives every path a return value. A ViewType
    // without a case of its own would also become a TutorialView.
    return object.AddComponent<TutorialView>();
}
