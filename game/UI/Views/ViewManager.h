// Keeps every view of the game by its type and lets each group show at most one view: opening a
// view closes the view that its group shows. Finds the views under the views parent when the
// boot sequence initializes it; other systems open views through its Instance, the back key
// closes the open Focused view through TryCloseView.
#pragma once

#include <map>

#include "game/Systems/GameSession.h"
#include "game/Systems/Manager.h"
#include "game/UI/Views/ViewGroup.h"
#include "game/UI/Views/ViewType.h"

namespace engine {
class SceneObject;
}

class ViewScript;

class ViewManager : public Manager {
public:
    ViewManager(engine::SceneObject* viewsParent, bool closeAllViewsOnStart)
        : viewsParent_(viewsParent), closeAllViewsOnStart_(closeAllViewsOnStart) {}
    ~ViewManager() override;

    static ViewManager* Instance() { return instance_; }

    void Initialize() override;

    // The view of that type; nullptr (and one logged line) when the scene has none.
    ViewScript* GetView(ViewType viewType) const;
    bool CanOpen(const ViewScript& view) const;
    // Opens the view of that type, first closing the view that its group shows.
    void Open(ViewType viewType);

    // Called by the views as they open and close.
    void OnViewOpened(ViewScript& view);
    void OnViewClosed(ViewScript& view);

    // Closes the open Focused view, if any; returns whether it closed one.
    bool TryCloseView();
    // Closes every open view at once, without animations or events.
    void ForceCloseAll();

    // The view that the group shows, or nullptr.
    ViewScript* OpenView(ViewGroup group) const;

private:
    void LoadViews();
    void LoadGroups();

    static inline SessionValue<ViewManager*> instance_{nullptr};

    engine::SceneObject* viewsParent_;
    bool closeAllViewsOnStart_;
    std::map<ViewGroup, ViewScript*> groups_;
    std::map<ViewType, ViewScript*> views_;
};
