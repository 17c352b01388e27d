/*
 * Draws the icon by loading its folder into a temporary SpriteLibrary and rasterising one picture,
 * with a failure of either step returned as an error.
 */
#include "app/sdl/WindowIcon.h"

#include "app/sdl/SpriteLibrary.h"

namespace app {

engine::Result<SurfacePtr> WindowIcon::Rasterise(const std::filesystem::path& contentDir,
                                                 int size) {
    const std::filesystem::path folder = contentDir / "icon";
    SpriteLibrary library;
    std::string error;
    if (!library.LoadFolder(folder.string(), &error)) {
        return engine::Fail(error);
    }
    // The caller owns the surface, so it outlives the local library.
    SurfacePtr icon(library.Rasterise("tierfall", size, size));
    if (!icon) {
        return engine::Fail((folder / "tierfall.svg").string() + ": no icon to draw");
    }
    return engine::Result<SurfacePtr>::Success(std::move(icon));
}

}  // namespace app
