// An alpha group: multiplies the alpha of every graphic below its object (groups nest by
// multiplying), and decides whether that subtree takes input (interactable) and catches UI
// raycasts (blocksRaycasts). Views fade through it.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
public:
    using RoleOwner = CanvasGroup;
    static constexpr ComponentRole kRole = ComponentRole::CanvasGroup;

    CanvasGroup() { AddRole(kRole); }

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the walk: groups above this one do not apply to its subtree.
    bool ignoreParentGroups = false;

    // The product of the alphas of the groups at and above the object.
    static float AlphaOf(const SceneObject& object);
    // False when a group at or above the object does not block raycasts.
    static bool BlocksRaycastsAt(const SceneObject& object);
    static bool InteractableAt(const SceneObject& object);
};

}  // namespace engine
