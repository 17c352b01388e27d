// A drawing group: every sprite renderer below its object is drawn as one unit at the group's
// place in the draw order (its layer, order, depth), and sorted by its own keys inside it. So a
// tower's plate, body and badge stay together whatever other towers do. Groups nest.
#pragma once

#include <cstdint>

#include "engine/render/SortKey.h"
#include "engine/scene/Component.h"

namespace engine {

class SortingGroup : public Component {
public:
    using RoleOwner = SortingGroup;
    static constexpr ComponentRole kRole = ComponentRole::SortingGroup;

    SortingGroup() { AddRole(kRole); }

    int sortingLayer = 0;
    int sortingOrder = 0;
    // A disabled group lets its renderers sort on their own again.
    bool enabled = true;

    SortKey Key() const;

private:
    uint64_t creation_ = SortKey::NextCreationIndex();
};

}  // namespace engine
