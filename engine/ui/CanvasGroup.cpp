/*
 * Combines the settings of the canvas groups at and above an object. One upward walk serves all
 * three queries, each passing a visitor that gathers its result and says whether to go on. With no
 * group found, the defaults stand: full alpha, blocking and interactable.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

// Visits the groups from the object up, stopping after one that ignores its parents; the visit
// returns false to stop early.
template <class Visit>
void WalkGroups(const SceneObject& object, Visit visit) {
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (const auto* group = SceneObject::As<const CanvasGroup>(c.get())) {
                // The visit comes first, so a group that ignores its parents still applies itself
                // before the walk ends.
                if (!visit(*group) || group->ignoreParentGroups) {
                    return;
                }
            }
        }
    }
}

}  // namespace

float CanvasGroup::AlphaOf(const SceneObject& object) {
    float alpha = 1.0f;
    WalkGroups(object, [&](const CanvasGroup& group) {
        // Nested groups of 0.5 and 0.5 give 0.25.
        alpha *= group.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
    bool blocks = true;
    WalkGroups(object, [&](const CanvasGroup& group) {
        // Returning the value just read stops at the first false, so overwriting is enough: the
        // result is true only if every visited group blocks.
        blocks = group.blocksRaycasts;
        return blocks;
    });
    return blocks;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
    bool interactable = true;
    WalkGroups(object, [&](const CanvasGroup& group) {
        interactable = group.interactable;
        return interactable;
    });
    return interactable;
}

}  // namespace engine
