// The setup pose of one bone of a skeleton: its parent and its position, rotation and scale
// relative to that parent. Read from content; shared, read-only, by every Skeleton of the kind.
#pragma once

#include <string>

#include "engine/math/Vector.h"

namespace engine::skeleton {

struct BoneData {
    std::string name;
    // Index of the parent in the skeleton's bone list, always before this bone; -1 for a root.
    int parent = -1;
    Vector2 position;
    // Degrees counter-clockwise.
    float rotation = 0.0f;
    Vector2 scale{1.0f, 1.0f};
};

}  // namespace engine::skeleton
