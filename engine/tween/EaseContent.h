// Reads an ease from designer data by its name ("OutBack", "InOutSine", ...). Kept beside the
// eases so that every settings asset that names one reads it the same way.
#pragma once

#include <string_view>

#include "engine/content/ContentObject.h"
#include "engine/tween/Ease.h"

namespace engine {

// The ease named in `field`; a missing field or an unknown name records one error on the file
// and gives `fallback`.
Ease ReadEase(const ContentObject& object, std::string_view field, Ease fallback);

}  // namespace engine
