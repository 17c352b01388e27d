// The sprites of the game by name, read from the SVG files of a content folder: a sprite's name is
// its path below the folder without the extension ("ui/panel"), its pixel size the size the SVG
// declares. Headless runs and the window read the same files, so sizes agree everywhere.
//
// Optional attributes on the root <svg> element carry what SVG has no word for:
// data-pivot="x y" (0..1 from the bottom-left) and data-border="left bottom right top" (pixels).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

class SpriteCatalog {
public:
    // Reads every .svg below the folder. On failure returns false with one line naming the file
    // and what is wrong; sprites read before the fault stay in the catalog.
    bool LoadFolder(const std::string& folder, std::string* error);
    // Reads one SVG document's header; the name is given by the caller.
    static std::optional<Sprite> ParseSvg(std::string name, std::string_view svgText,
                                          std::string* error);

    void Add(Sprite sprite);
    const Sprite* Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    size_t Count() const { return sprites_.size(); }

private:
    std::map<std::string, Sprite, std::less<>> sprites_;
};

}  // namespace engine
