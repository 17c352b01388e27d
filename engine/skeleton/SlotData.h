// The setup of one slot: the bone it rides on, its tint and the attachment it shows at setup.
// Slots are listed in draw order, back to front. Read from content; shared by every Skeleton.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine::skeleton {

struct SlotData {
    std::string name;
    int bone = 0;
    Color color = Color::White();
    // The attachment's name, looked up in the skin; empty when the slot shows nothing at setup.
    std::string attachment;
    // Every attachment name the slot is asked to show, each once: the setup name first (so it
    // is never empty), then those of the animations' keys. Keys and skeletons refer to a name by
    // its place here, so a skeleton resolves each name once per skin and showing one needs no
    // search.
    std::vector<std::string> attachmentNames;
};

}  // namespace engine::skeleton
