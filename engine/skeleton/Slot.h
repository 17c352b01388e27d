// The live state of one slot of a Skeleton: its tint and the attachment it shows, as the setup
// pose, the skin and the animations leave them.
#pragma once

#include "engine/math/Color.h"
#include "engine/skeleton/Attachment.h"

namespace engine::skeleton {

struct Slot {
    Color color = Color::White();
    // nullptr when the slot shows nothing.
    const Attachment* attachment = nullptr;
    // The place of its name among the slot data's attachment names.
    int attachmentName = 0;
};

}  // namespace engine::skeleton
