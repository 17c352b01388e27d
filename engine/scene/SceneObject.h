// A node of the scene tree: name, active flag, parent and ordered children, a transform and the
// components attached to it. Objects belong to the runtime; destruction is deferred to the end of
// the frame.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Runtime;

class SceneObject {
public:
    SceneObject(Runtime& runtime, std::string name, int sceneIndex);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int SceneIndex() const { return sceneIndex_; }

    bool ActiveSelf() const { return activeSelf_; }
    // Kept up to date on every activation and reparenting: every component asks it every frame.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    SceneObject* Parent() const { return parent_; }
    // Re-parents the object; with keepWorld its world position, rotation and scale are kept.
    void SetParent(SceneObject* parent, bool keepWorld = false);
    const std::vector<SceneObject*>& Children() const { return children_; }
    // First child with this name, searching depth-first; nullptr if none.
    SceneObject* Find(std::string_view name) const;

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        // Only components that override Tick or Start (in T or a base between it and Component)
        // join the frame's tick list: pictures, colliders and the like never pay for it.
        constexpr bool ticks = !std::is_same_v<decltype(&T::Tick), void (Component::*)()>;
        constexpr bool starts = !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
        constexpr bool prepares = !std::is_same_v<decltype(&T::PrepareDraw), void (Component::*)()>;
        Attach(std::move(component), ticks, starts, prepares);
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = As<T>(c.get())) {
                return typed;
            }
        }
        return nullptr;
    }

    // The component as a T, or null: one bit test for the kinds that declare a role, a cast
    // for the rest.
    template <class T>
    static T* As(Component* component) {
        using Plain = std::remove_cv_t<T>;
        if constexpr (requires { typename Plain::RoleOwner; }) {
            if constexpr (std::is_same_v<typename Plain::RoleOwner, Plain>) {
                return component->HasRole(Plain::kRole) ? static_cast<T*>(component) : nullptr;
            } else {
                return dynamic_cast<T*>(component);
            }
        } else {
            return dynamic_cast<T*>(component);
        }
    }

    // Components of kind T on this object and every descendant, depth-first in child order.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return;
        }
        for (const auto& c : components_) {
            if (auto* typed = As<T>(c.get())) {
                out.push_back(typed);
            }
        }
        for (SceneObject* child : children_) {
            child->GetComponentsInChildren(out, includeInactive);
        }
    }

    // Whether a canvas or a UI graphic was ever attached to this object or one below it; kept
    // through re-parenting, never cleared. The UI raycasts walk only such subtrees, and a change
    // of one (activation, re-parenting, destruction, a component added) is a UI change of the
    // runtime (Runtime::UiVersion).
    bool HoldsUi() const { return holdsUi_; }

    // Marks the object and its subtree for destruction at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    Runtime& GetRuntime() const { return runtime_; }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Runtime;
    void Attach(std::unique_ptr<Component> component, bool ticks, bool starts, bool preparesDraw);
    void PropagateActiveChange(bool wasActive);
    // Recomputes the cached flag of this object and of its active descendants.
    void RefreshActiveInHierarchy();
    // Tells the components whether they are active now.
    void RefreshComponentsActive();
    void DetachFromParent();
    // Sets HoldsUi here and on every ancestor.
    void MarkHoldsUi();
    void NoteUiChange();

    // What every frame reads comes first and together: the flags, the parent and the transform's
    // local values and their cache.
    Runtime& runtime_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool holdsUi_ = false;
    SceneObject* parent_ = nullptr;
    Transform transform_;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string name_;
    int sceneIndex_;
};

}  // namespace engine
