// The pictures of the game for the SDL front end: every SVG under the sprite folder, parsed once
// at start with librsvg and rasterised with cairo at the size it is drawn at on this screen, then
// kept as a texture of each renderer that draws it. Names and sizes come from the same catalog
// that headless runs use. SdlRenderer asks it for textures; the app loads it once.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/render/SpriteCatalog.h"

typedef struct _RsvgHandle RsvgHandle;

namespace app {

class SpriteLibrary {
public:
    SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;
    ~SpriteLibrary();

    // Parses every .svg below the folder; false with one line naming the file on failure.
    bool LoadFolder(const std::string& folder, std::string* error);
    const engine::SpriteCatalog& Catalog() const { return catalog_; }

    // The sprite as an SDL surface of exactly width × height pixels (straight alpha, ARGB8888),
    // owned by the caller; nullptr for an unknown name or an empty size.
    SDL_Surface* Rasterise(std::string_view name, int width, int height) const;

    // The sprite as a texture of the renderer, sharp when drawn at `pixelsPerUnit` screen pixels
    // per world unit of the sprite. Scales are rounded up to steps of a quarter octave and each
    // step is rasterised once, so scale animations and many sizes of one sprite share a few
    // textures. nullptr for an unknown name.
    SDL_Texture* Texture(SDL_Renderer* renderer, std::string_view name, float pixelsPerUnit);
    // True for a texture of this library without any transparent pixel: it may be copied
    // without blending, which the software renderer does several times faster.
    bool IsOpaque(SDL_Texture* texture) const { return opaque_.contains(texture); }
    // Drops the textures of a renderer that is about to be destroyed.
    void ForgetRenderer(SDL_Renderer* renderer);

private:
    engine::SpriteCatalog catalog_;
    std::map<std::string, RsvgHandle*, std::less<>> handles_;
    std::map<std::tuple<SDL_Renderer*, std::string, int>, SDL_Texture*> textures_;
    std::set<SDL_Texture*> opaque_;
};

}  // namespace app
