// libFuzzer target for sprite loading: the SVG text of a sprite is measured for its size, pivot
// and border. Any text gives a sprite or one line saying why not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/render/SpriteCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<engine::Sprite> sprite =
        engine::SpriteCatalog::ParseSvg("fuzz", text, &error);
    if (!sprite) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    if (!(sprite->pixelSize.x > 0.0f) || !(sprite->pixelSize.y > 0.0f) ||
        !(sprite->pixelsPerUnit > 0.0f)) {
        std::abort();
    }
    return 0;
}
