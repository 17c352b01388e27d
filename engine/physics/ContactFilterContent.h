// Reads a contact filter from designer data: {"layers": [8, 9], "includeTriggers": false}. Kept
// beside the filter so that every settings asset that names one reads it the same way.
#pragma once

#include <string_view>

#include "engine/content/ContentObject.h"
#include "engine/physics/ContactFilter.h"

namespace engine {

// Records one error on the file for a layer that is not a whole number from 0 to 31.
ContactFilter ReadContactFilter(const ContentObject& parent, std::string_view field);

}  // namespace engine
