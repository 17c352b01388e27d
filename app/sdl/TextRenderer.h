// Text for the SDL front end: DejaVu Sans (bold and regular) through SDL2_ttf, one font per pixel
// size, and rendered strings kept as white textures of each renderer so that the caller tints
// them with a colour modulation (one texture serves every colour). Textures not drawn for a
// while are dropped at the end of a frame, so changing counters do not pile up.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "app/sdl/FontLocator.h"
#include "engine/core/Result.h"

namespace app {

class TextRenderer {
public:
    TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
    ~TextRenderer();

    // Starts SDL2_ttf and checks that the fonts open; one line on failure.
    engine::Result<void> Open(const FontFiles& fonts);
    // The same with the game's fonts, found by name through fontconfig.
    engine::Result<void> Open();

    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    enum class Align { Left, Center, Right };
    // A white rendering of the text at a pixel size, wrapped at wrapWidth pixels (0: only at
    // line breaks), lines aligned within the block; with an outline of that many pixels it is the
    // glyphs' rim grown outward. Empty for empty text or a failure.
    Rendered Render(SDL_Renderer* renderer, const std::string& text, int pixelSize, bool bold,
                    int wrapWidth, Align align, int outline = 0);
    // Call once per drawn frame.
    void EndFrame();
    void ForgetRenderer(SDL_Renderer* renderer);
    size_t CachedCount() const { return textures_.size(); }

private:
    using FontKey = std::tuple<int, bool, int>;
    using TextKey = std::tuple<SDL_Renderer*, std::string, int, bool, int, int, int>;
    struct Cached {
        Rendered rendered;
        uint64_t lastUsed = 0;
    };

    TTF_Font* Font(int pixelSize, bool bold, int outline);

    bool opened_ = false;
    std::string boldPath_;
    std::string regularPath_;
    std::map<FontKey, TTF_Font*> fonts_;
    std::map<TextKey, Cached> textures_;
    uint64_t frame_ = 0;
};

}  // namespace app
