// Finds the game's fonts by name through fontconfig, as desktop programs do, instead of a
// distribution's folder written into the code: DejaVu Sans Bold for the game's text (the look of
// its shadow text) and DejaVu Sans for the rest.
#pragma once

#include <string>

#include "engine/core/Result.h"

namespace app {

struct FontFiles {
    std::string bold;
    std::string regular;
};

class FontLocator {
public:
    static constexpr const char* kFamily = "DejaVu Sans";

    // The file of the family's bold or regular face; fontconfig answers its nearest match for any
    // name, so a match of another family fails with one line that says what to install.
    static engine::Result<std::string> Find(const std::string& family, bool bold);
    // Both faces of kFamily.
    static engine::Result<FontFiles> GameFonts();
};

}  // namespace app
