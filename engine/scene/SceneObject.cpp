#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

SceneObject::SceneObject(Runtime& runtime, std::string name, int sceneIndex)
    : runtime_(runtime), transform_(*this), name_(std::move(name)), sceneIndex_(sceneIndex) {}

SceneObject::~SceneObject() = default;

void SceneObject::RefreshActiveInHierarchy() {
    activeInHierarchy_ = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    RefreshComponentsActive();
    // An inactive child is inactive in the hierarchy whatever its parents do.
    for (SceneObject* child : children_) {
        if (child->activeSelf_) {
            child->RefreshActiveInHierarchy();
        }
    }
}

void SceneObject::RefreshComponentsActive() {
    const bool active = activeInHierarchy_ && !destroyed_;
    for (auto& c : components_) {
        if (c->active_ != active) {
            c->active_ = active;
            c->OnActiveChanged();
            if (c->WantsFrames()) {
                runtime_.NoteTickerSwitched(*c);
            }
        }
    }
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    NoteUiChange();
    // The whole subtree is brought up to date before any OnEnable or OnDisable runs, so the
    // handlers see the new state everywhere.
    RefreshActiveInHierarchy();
    PropagateActiveChange(wasActive);
}

void SceneObject::PropagateActiveChange(bool wasActive) {
    bool isActive = ActiveInHierarchy();
    if (wasActive == isActive) {
        return;
    }
    for (auto& c : components_) {
        if (isActive) {
            c->OnEnable();
        } else {
            // A routine never runs on an inactive object: deactivation stops them.
            c->StopAllRoutines();
            c->OnDisable();
        }
    }
    for (SceneObject* child : children_) {
        if (child->activeSelf_) {
            child->PropagateActiveChange(wasActive);
        }
    }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) {
        return;
    }
    Vector3 position = transform_.Position();
    Quaternion rotation = transform_.Rotation();
    Vector3 scale = transform_.LossyScale();
    bool wasActive = ActiveInHierarchy();
    if (parent_ == nullptr || parent == nullptr) {
        runtime_.NoteRootsChanged();
    }
    runtime_.NoteTreeChange();
    DetachFromParent();
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
        sceneIndex_ = parent_->sceneIndex_;
    }
    // The subtree's world values now come through another chain.
    transform_.ForgetWorld();
    if (holdsUi_ && parent_ != nullptr) {
        parent_->MarkHoldsUi();
    }
    NoteUiChange();
    // A parent already marked for destruction takes its new child with it at the end of the
    // frame; kept alive, the child would point at a freed parent.
    if (parent_ != nullptr && parent_->destroyed_) {
        Destroy();
    }
    RefreshActiveInHierarchy();
    if (keepWorld) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
        Vector3 parentScale = parent_ ? parent_->transform_.LossyScale() : Vector3::One();
        transform_.SetLocalScale(
            {scale.x / parentScale.x, scale.y / parentScale.y, scale.z / parentScale.z});
    }
    PropagateActiveChange(wasActive);
}

void SceneObject::MarkHoldsUi() {
    for (SceneObject* object = this; object != nullptr && !object->holdsUi_;
         object = object->parent_) {
        object->holdsUi_ = true;
    }
}

void SceneObject::NoteUiChange() {
    if (holdsUi_) {
        runtime_.NoteUiChange();
    }
}

void SceneObject::DetachFromParent() {
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    }
}

SceneObject* SceneObject::Find(std::string_view name) const {
    for (SceneObject* child : children_) {
        if (child->name_ == name) {
            return child;
        }
        if (SceneObject* found = child->Find(name)) {
            return found;
        }
    }
    return nullptr;
}

void SceneObject::Destroy() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    if (parent_ == nullptr) {
        runtime_.NoteRootsChanged();
    }
    NoteUiChange();
    RefreshComponentsActive();
    runtime_.ScheduleDestroy(this);
    for (SceneObject* child : children_) {
        child->Destroy();
    }
}

void SceneObject::Attach(std::unique_ptr<Component> component, bool ticks, bool starts,
                         bool preparesDraw) {
    component->object_ = this;
    runtime_.NoteTreeChange();
    if (activeInHierarchy_ && !destroyed_) {
        component->active_ = true;
        component->OnActiveChanged();
    }
    component->ticks_ = ticks;
    component->started_ = !starts;
    if (ticks || starts) {
        runtime_.RegisterTicker(*component);
    }
    if (preparesDraw) {
        runtime_.RegisterDrawPreparer(component.get());
    }
    if (component->HasRole(ComponentRole::Graphic) || component->HasRole(ComponentRole::Canvas)) {
        MarkHoldsUi();
    }
    // A drawing group or an alpha group on the way to UI changes its order or its hits.
    NoteUiChange();
    components_.push_back(std::move(component));
}

}  // namespace engine
