// The pictures of the game for the SDL front end: every SVG under the sprite folder, parsed once
// at start with librsvg and rasterised with cairo at the size it is drawn at on this screen, then
// kept as a texture of each renderer that draws it. Names and sizes come from the same catalog
// that headless runs use. SdlRenderer asks it for textures; the app loads it once.
#pragma once

#include <SDL.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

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

    // Starts rasterising every sprite at the size Texture makes for `pixelsPerUnit` on worker
    // threads, in catalog order, so the window's loading steps only upload them: a Texture call
    // waits for its own sprite's picture only. With a cache folder, pictures are read from it
    // when the SVG's bytes and the size match one written before, and written there otherwise
    // (a file per picture, named by a hash of the SVG's bytes and the size; an unreadable or
    // short file is rasterised again). Call once, after LoadFolder.
    void StartRasterising(float pixelsPerUnit, const std::filesystem::path& cacheFolder);
    // Pictures StartRasterising found in the cache, once they are all done (for tests).
    int CachedPictures();
    // $XDG_CACHE_HOME/tierfall, else ~/.cache/tierfall; empty without either.
    static std::filesystem::path DefaultCacheFolder();

private:
    struct Prepared {
        std::string name;
        int step = 0;
        int width = 0;
        int height = 0;
        SDL_Surface* surface = nullptr;
        bool fromCache = false;
        // Waiting, taken (by a worker or by the drawing thread, which takes a sprite it needs
        // before a worker got to it) or done.
        enum State : int { kWaiting, kTaken, kDone };
        std::atomic<int> state{kWaiting};
    };
    // Makes the picture if no one has taken it yet.
    void Prepare(Prepared& prepared) const;
    // The picture made for that sprite, made now or waited for; null when none is planned.
    Prepared* WaitForPrepared(std::string_view name);
    void JoinWorkers();

    std::map<std::string, std::filesystem::path, std::less<>> files_;
    std::filesystem::path cacheFolder_;
    std::vector<std::unique_ptr<Prepared>> prepared_;
    std::map<std::string, Prepared*, std::less<>> preparedByName_;
    std::atomic<size_t> nextPrepared_{0};
    std::vector<std::thread> workers_;

    engine::SpriteCatalog catalog_;
    std::map<std::string, RsvgHandle*, std::less<>> handles_;
    std::map<std::tuple<SDL_Renderer*, std::string, int>, SDL_Texture*> textures_;
    std::set<SDL_Texture*> opaque_;
};

}  // namespace app
