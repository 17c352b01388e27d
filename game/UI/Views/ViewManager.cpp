#include "game/UI/Views/ViewManager.h"

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "game/UI/Views/ViewScript.h"

ViewManager::~ViewManager() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void ViewManager::Initialize() {
    instance_ = this;
    LoadViews();
    LoadGroups();
}

void ViewManager::LoadViews() {
    views_.clear();
    if (viewsParent_ == nullptr) {
        return;
    }
    std::vector<ViewScript*> found;
    viewsParent_->GetComponentsInChildren(found, true);
    for (ViewScript* view : found) {
        if (views_.contains(view->Type())) {
            engine::Runtime::Current().GetLog().Error("Multiple views of the same type found!");
            continue;
        }
        views_[view->Type()] = view;
        if (closeAllViewsOnStart_) {
            view->Object().SetActive(false);
        }
        view->Initialize(*this);
    }
}

void ViewManager::LoadGroups() {
    groups_.clear();
    for (ViewGroup group : kViewGroups) {
        groups_[group] = nullptr;
    }
}

ViewScript* ViewManager::GetView(ViewType viewType) const {
    auto found = views_.find(viewType);
    if (found == views_.end()) {
        // The scene must hold one view of each type; a missing one is reported, not a crash.
        engine::Runtime::Current().GetLog().Error("No view of type " +
                                                  std::string(NameOf(viewType)) + " found!");
        return nullptr;
    }
    return found->second;
}

bool ViewManager::CanOpen(const ViewScript& view) const {
    return OpenView(view.Group()) == nullptr;
}

void ViewManager::Open(ViewType viewType) {
    ViewScript* view = GetView(viewType);
    if (view == nullptr) {
        return;
    }
    ViewScript* current = OpenView(view->Group());
    if (current == view) {
        return;
    }
    if (current != nullptr) {
        current->Close();
    }
    view->Open();
}

void ViewManager::OnViewOpened(ViewScript& view) {
    groups_[view.Group()] = &view;
}

void ViewManager::OnViewClosed(ViewScript& view) {
    // Only the group's own view frees it: a view closed while another one of its group is open
    // (a force-close of a view that was not open) must not let a second view of that group in.
    auto entry = groups_.find(view.Group());
    if (entry != groups_.end() && entry->second == &view) {
        entry->second = nullptr;
    }
}

bool ViewManager::TryCloseView() {
    for (const auto& [group, view] : groups_) {
        if (view == nullptr || view->Group() != ViewGroup::Focused) {
            continue;
        }
        // Closing changes the map, so the walk ends here.
        view->Close();
        return true;
    }
    return false;
}

void ViewManager::ForceCloseAll() {
    std::vector<ViewGroup> keys;
    keys.reserve(groups_.size());
    for (const auto& entry : groups_) {
        keys.push_back(entry.first);
    }
    for (ViewGroup group : keys) {
        if (ViewScript* view = OpenView(group)) {
            view->ForceClose();
        }
    }
}

ViewScript* ViewManager::OpenView(ViewGroup group) const {
    auto entry = groups_.find(group);
    return entry == groups_.end() ? nullptr : entry->second;
}
