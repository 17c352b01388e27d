// The game's icon for the window's title bar and the task switcher: content/icon/tierfall.svg,
// the picture the desktop's hicolor icons are rendered from, so the window and the menu show the
// same thing.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "engine/core/Result.h"

namespace app {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class WindowIcon {
public:
    static constexpr int kSize = 64;

    // The icon of the content folder rasterised at size × size pixels; one line when the file
    // is missing or not an SVG.
    static engine::Result<SurfacePtr> Rasterise(const std::filesystem::path& contentDir,
                                                int size = kSize);
};

}  // namespace app
