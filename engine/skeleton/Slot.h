// The live state of one slot of a Skeleton: its tint and the attachment it shows, as the setup
// pose, the skin and the animations leave them.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/skeleton/Attachment.h"

namespace engine::skeleton {

struct Slot {
    Color color = Color::White();
    // nullptr when the slot shows nothing.
    const Attachment* attachment = nullptr;
    // The name the attachment was looked up by. It points into the skeleton's data, so showing
    // the same name again (every frame of an animation) is one comparison, not a lookup.
    const std::string* attachmentName = nullptr;
};

}  // namespace engine::skeleton
