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
        // Only components that override Tick (in T or a base between it and Component) join
        // the frame's tick list: pictures, colliders and the like never pay for it.
        constexpr bool ticks = !std::is_same_v<decltype(&T::Tick), void (Component::*)()>;
        Attach(std::move(component), ticks);
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                return typed;
            }
        }
        return nullptr;
    }

    // Components of kind T on this object and every descendant, depth-first in child order.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return;
        }
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                out.push_back(typed);
            }
        }
        for (SceneObject* child : children_) {
            child->GetComponentsInChildren(out, includeInactive);
        }
    }

    // Marks the object and its subtree for destruction at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    Runtime& GetRuntime() const { return runtime_; }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Runtime;
    void Attach(std::unique_ptr<Component> component, bool ticks);
    void PropagateActiveChange(bool wasActive);
    // Recomputes the cached flag of this object and of its active descendants.
    void RefreshActiveInHierarchy();
    // Tells the components whether they are active now.
    void RefreshComponentsActive();
    void DetachFromParent();

    // What every frame reads comes first and together: the flags, the parent and the transform's
    // local values and their cache.
    Runtime& runtime_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    SceneObject* parent_ = nullptr;
    Transform transform_;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string name_;
    int sceneIndex_;
};

}  // namespace engine
