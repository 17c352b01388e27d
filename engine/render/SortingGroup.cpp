/*
 * Builds a group's draw-order key afresh from its fields and world depth.
 */
#include "engine/render/SortingGroup.h"

#include "engine/scene/Transform.h"

namespace engine {

SortKey SortingGroup::Key() const {
    return {sortingLayer, sortingOrder, GetTransform().Position().z, creation_};
}

}  // namespace engine
