/*
 * Turns the SVG sprites of a folder into SDL textures at the sizes the screen needs. LoadFolder
 * parses the files into librsvg handles and has to come first, since StartRasterising takes its
 * names from the catalogue that LoadFolder fills. StartRasterising has worker threads draw the
 * sprites ahead at one scale, through a picture cache on disk when it is given a folder. Texture
 * then takes a worker's finished surface or rasterises one itself, and keeps the result by
 * renderer, name and scale step. Workers and the calling thread meet in the Prepared entries,
 * whose atomic state decides who draws a picture and when its surface may be read.
 */
#include "app/sdl/SpriteLibrary.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace app {

namespace {

// Steps of a quarter octave of pixels per world unit, from about 7 (a sixteenth of the reference
// 108) to about 1700 (sixteen times it): 4 × log2(6.75) = 11 and 4 × log2(1728) = 43.
constexpr int kStepsPerOctave = 4;
constexpr int kMinStep = 11;
constexpr int kMaxStep = 43;
// Keeps a runaway scale from asking for a texture larger than renderers accept.
constexpr int kMaxTextureSide = 4096;

// Rounds the scale up to a step, so a texture is drawn at or slightly above the size asked for and
// is reused for nearby scales. 108 pixels per unit gives 4 × log2(108) = 27.02, so step 28, which
// StepScale turns into 128. The small subtraction keeps a scale lying exactly on a step from being
// pushed to the next by float error, and the floor of 1 keeps zero and negative scales out of the
// logarithm.
int ScaleStep(float pixelsPerUnit) {
    float step = std::ceil(std::log2(std::max(pixelsPerUnit, 1.0f)) * kStepsPerOctave - 1e-3f);
    return std::clamp(static_cast<int>(step), kMinStep, kMaxStep);
}

float StepScale(int step) {
    return std::exp2(static_cast<float>(step) / kStepsPerOctave);
}

// Alpha must not be 0, as it is the divisor. Adding half of it rounds to nearest: channel 64 at
// alpha 128 gives (16320 + 64) / 128 = 128. The cap guards against a channel slightly above its
// alpha.
uint8_t Unpremultiply(uint32_t channel, uint32_t alpha) {
    return static_cast<uint8_t>(std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

// Fully transparent pixels take the colour of an opaque neighbour (alpha stays 0). Filtering a
// scaled or turned picture blends neighbouring texels before alpha is applied, and black there
// would leave a dark fringe around every shape.
void BleedIntoTransparent(SDL_Surface* surface) {
    const int w = surface->w;
    const int h = surface->h;
    // Rows are found through the pitch in bytes, because SDL may pad them beyond width × 4. The
    // cast relies on a 32-bit format with alpha in the top byte.
    auto pixel = [surface](int x, int y) -> uint32_t& {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                           y * surface->pitch)[x];
    };
    // Two passes spread colour two texels out, as far as bilinear filtering at these scales reads.
    for (int pass = 0; pass < 2; ++pass) {
        // New colours are collected apart from the surface, so one pass spreads them by a single
        // texel. Written straight into the surface, a colour would run on along the direction of
        // the scan.
        std::vector<uint32_t> filled(static_cast<size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Visible pixels are left alone, and so are transparent ones that already hold a
                // colour, such as those filled by the first pass.
                if ((pixel(x, y) >> 24) != 0 || (pixel(x, y) & 0xFFFFFF) != 0) {
                    continue;
                }
                for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h &&
                        ((pixel(nx, ny) >> 24) != 0 || (pixel(nx, ny) & 0xFFFFFF) != 0)) {
                        // The top bit marks the entry as filled, so a black neighbour is not
                        // mistaken for an empty entry. It is masked off again when the colour is
                        // written back: 0xFFFF0000 is stored as 0x80FF0000 and ends as 0x00FF0000.
                        filled[static_cast<size_t>(y) * w + x] =
                            (pixel(nx, ny) & 0xFFFFFF) | 1u << 31;
                        break;
                    }
                }
            }
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (uint32_t c = filled[static_cast<size_t>(y) * w + x]) {
                    pixel(x, y) = c & 0xFFFFFF;
                }
            }
        }
    }
}

bool FullyOpaque(const SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                      y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] >> 24) != 0xFF) {
                return false;
            }
        }
    }
    return true;
}

// A cached picture: this header, then width × height ARGB8888 pixels in the machine's order.
struct CacheHeader {
    char magic[4] = {'T', 'F', 'S', '1'};
    int32_t width = 0;
    int32_t height = 0;
};

// The starting hash is a parameter so that calls can be chained, as CacheFile does to cover two
// strings with one value. The multiplication wraps modulo 2^64, which is well defined for unsigned
// numbers.
uint64_t Fnv1a(const std::string& bytes, uint64_t hash = 14695981039346656037ull) {
    for (unsigned char c : bytes) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// The name depends on the SVG's content and the pixel size, so an edited sprite or another scale
// leads to a different file and no stale picture has to be detected. The size is hashed as text,
// for example "192x128", on top of the SVG's hash.
std::filesystem::path CacheFile(const std::filesystem::path& folder, const std::string& svg,
                                int width, int height) {
    const uint64_t hash = Fnv1a(std::to_string(width) + "x" + std::to_string(height), Fnv1a(svg));
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.argb", static_cast<unsigned long long>(hash));
    return folder / name;
}

// Returns null for a missing file, a foreign header, another size or too few pixels, and Prepare
// then rasterises the sprite instead. The caller owns the surface returned.
SDL_Surface* ReadCached(const std::filesystem::path& file, int width, int height) {
    std::ifstream in(file, std::ios::binary);
    CacheHeader header;
    CacheHeader expected;
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
        std::memcmp(header.magic, expected.magic, sizeof header.magic) != 0 ||
        header.width != width || header.height != height) {
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return nullptr;
    }
    // Read row by row, since the file holds tightly packed rows while the surface's pitch may be
    // wider.
    for (int y = 0; y < height; ++y) {
        char* row = static_cast<char*>(surface->pixels) + y * surface->pitch;
        if (!in.read(row, static_cast<std::streamsize>(width) * 4)) {
            SDL_FreeSurface(surface);
            return nullptr;
        }
    }
    return surface;
}

// Written beside its place and renamed into it, so a reader never sees half a picture.
void WriteCached(const std::filesystem::path& file, const SDL_Surface& surface) {
    // The error_code overloads keep file system failures from throwing. A picture that cannot be
    // stored merely has to be rasterised again next time.
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    // Named per thread, so two games writing the same picture never share a half-written file.
    const std::filesystem::path part =
        file.string() + ".part" +
        std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    {
        // The inner scope closes the stream, and so flushes it, before the file is renamed.
        std::ofstream out(part, std::ios::binary);
        CacheHeader header;
        header.width = surface.w;
        header.height = surface.h;
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        for (int y = 0; y < surface.h; ++y) {
            out.write(static_cast<const char*>(surface.pixels) + y * surface.pitch,
                      static_cast<std::streamsize>(surface.w) * 4);
        }
        if (!out) {
            out.close();
            std::filesystem::remove(part, ignored);
            return;
        }
    }
    std::filesystem::rename(part, file, ignored);
    if (ignored) {
        std::filesystem::remove(part, ignored);
    }
}

}  // namespace

SpriteLibrary::SpriteLibrary() = default;

SpriteLibrary::~SpriteLibrary() {
    // The workers use the handles and the prepared entries, so they must have ended before either
    // is released. They finish the whole queue first, so this can take a while soon after
    // StartRasterising.
    JoinWorkers();
    for (auto& prepared : prepared_) {
        // Surfaces that Texture has taken are null here; what is left was drawn ahead and not
        // used.
        if (prepared->surface != nullptr) {
            SDL_FreeSurface(prepared->surface);
        }
    }
    for (auto& [key, texture] : textures_) {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
    }
    for (auto& [name, handle] : handles_) {
        g_object_unref(handle);
    }
}

// Reads into a local catalogue first, so a folder whose catalogue fails to load changes nothing in
// the library. When an SVG fails to parse, the sprites before it in catalogue order stay loaded
// and the call returns false.
bool SpriteLibrary::LoadFolder(const std::string& folder, std::string* error) {
    engine::SpriteCatalog catalog;
    if (!catalog.LoadFolder(folder, error)) {
        return false;
    }
    namespace fs = std::filesystem;
    const std::vector<std::string>& names = catalog.Names();
    struct Parsed {
        std::string path;
        RsvgHandle* handle = nullptr;
        std::string problem;
    };
    std::vector<Parsed> parsed(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        parsed[i].path = (fs::path(folder) / (names[i] + ".svg")).string();
    }
    // Parsing is most of the start's wait for the window: a few threads share the files (each
    // handle is used by one thread at a time, as the rasterising workers do later).
    std::atomic<size_t> next{0};
    // The shared counter gives each index to one thread, and a thread writes only to the element
    // of its index, so the vector needs no lock. Its size must stay fixed while the threads run.
    auto parse = [&parsed, &next] {
        for (size_t i = next++; i < parsed.size(); i = next++) {
            GError* problem = nullptr;
            parsed[i].handle = rsvg_handle_new_from_file(parsed[i].path.c_str(), &problem);
            if (parsed[i].handle == nullptr) {
                parsed[i].problem = problem != nullptr ? problem->message : "unreadable SVG";
            }
            if (problem != nullptr) {
                g_error_free(problem);
            }
        }
    };
    std::vector<std::thread> parsers;
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    // Starts at 1 because the calling thread parses too: with four processors, three threads are
    // started.
    for (unsigned i = 1; i < count; ++i) {
        parsers.emplace_back(parse);
    }
    parse();
    for (std::thread& parser : parsers) {
        parser.join();
    }
    // The first broken file in catalog order is the one named, whichever thread met it.
    bool ok = true;
    for (size_t i = 0; i < names.size(); ++i) {
        Parsed& one = parsed[i];
        // After the first failure the remaining handles are released rather than stored, as
        // nothing else owns them.
        if (!ok || one.handle == nullptr) {
            if (ok && error != nullptr) {
                *error = one.path + ": " + one.problem;
            }
            ok = false;
            if (one.handle != nullptr) {
                g_object_unref(one.handle);
            }
            continue;
        }
        files_[names[i]] = one.path;
        // A sprite name loaded before gets the new handle, and the old one is released here
        // because the map holds its only reference.
        auto [it, inserted] = handles_.try_emplace(names[i], one.handle);
        if (!inserted) {
            g_object_unref(it->second);
            it->second = one.handle;
        }
        catalog_.Add(*catalog.Find(names[i]));
    }
    return ok;
}

// Draws the SVG with cairo and converts the result to a surface the caller owns. The sprite's
// handle must not be in use by another thread meanwhile; Prepare's claim on the entry and the wait
// in Texture see to that.
SDL_Surface* SpriteLibrary::Rasterise(std::string_view name, int width, int height) const {
    auto it = handles_.find(name);
    const engine::Sprite* sprite = catalog_.Find(name);
    if (it == handles_.end() || sprite == nullptr || width <= 0 || height <= 0) {
        return nullptr;
    }
    cairo_surface_t* canvas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(canvas);
    // Drawn at the document's own size, scaled by cairo, so the picture fills the surface exactly
    // even where its aspect differs.
    cairo_scale(cr, width / sprite->pixelSize.x, height / sprite->pixelSize.y);
    RsvgRectangle viewport{0.0, 0.0, sprite->pixelSize.x, sprite->pixelSize.y};
    GError* problem = nullptr;
    bool drawn = rsvg_handle_render_document(it->second, cr, &viewport, &problem);
    if (problem != nullptr) {
        g_error_free(problem);
    }
    cairo_destroy(cr);
    // Finishes cairo's pending drawing, which is required before the pixels are read directly.
    cairo_surface_flush(canvas);
    SDL_Surface* surface =
        drawn ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)
              : nullptr;
    if (surface != nullptr) {
        // cairo keeps colour premultiplied by alpha; SDL blends straight colour.
        const unsigned char* source = cairo_image_surface_get_data(canvas);
        int sourceStride = cairo_image_surface_get_stride(canvas);
        for (int y = 0; y < height; ++y) {
            auto* in = reinterpret_cast<const uint32_t*>(source + y * sourceStride);
            auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                    y * surface->pitch);
            for (int x = 0; x < width; ++x) {
                uint32_t p = in[x];
                uint32_t a = p >> 24;
                // Skips the division by alpha, which would be by zero here.
                if (a == 0) {
                    out[x] = 0;
                    continue;
                }
                out[x] = (a << 24) | (Unpremultiply((p >> 16) & 0xFF, a) << 16) |
                         (Unpremultiply((p >> 8) & 0xFF, a) << 8) | Unpremultiply(p & 0xFF, a);
            }
        }
    }
    cairo_surface_destroy(canvas);
    BleedIntoTransparent(surface);
    return surface;
}

// The texture stays owned by the library until ForgetRenderer or the destructor destroys it. Null
// means an unknown name or a picture that could not be made.
SDL_Texture* SpriteLibrary::Texture(SDL_Renderer* renderer, std::string_view name,
                                    float pixelsPerUnit) {
    const engine::Sprite* sprite = catalog_.Find(name);
    if (sprite == nullptr) {
        return nullptr;
    }
    int step = ScaleStep(pixelsPerUnit);
    // The renderer is part of the key because an SDL texture can be used only with the renderer
    // that created it.
    auto key = std::make_tuple(renderer, std::string(name), step);
    if (auto it = textures_.find(key); it != textures_.end()) {
        return it->second;
    }
    engine::Vector2 world = sprite->WorldSize();
    float scale = StepScale(step);
    // 1.5 world units at scale 128 become 192 pixels. A side that would pass the limit is cut by
    // itself, 40 units giving 4096 instead of 5120, and Rasterise stretches the drawing to fit.
    int width = std::clamp(static_cast<int>(std::ceil(world.x * scale)), 1, kMaxTextureSide);
    int height = std::clamp(static_cast<int>(std::ceil(world.y * scale)), 1, kMaxTextureSide);
    SDL_Surface* surface = nullptr;
    // A worker may be drawing this sprite's SVG: it is waited for, and its picture taken when
    // it is the size asked for.
    if (Prepared* prepared = WaitForPrepared(name);
        prepared != nullptr && prepared->step == step && prepared->surface != nullptr) {
        surface = prepared->surface;
        // Ownership passes to this call, so the destructor does not free the surface again. A
        // later request at this step for another renderer finds null and rasterises anew.
        prepared->surface = nullptr;
    } else {
        surface = Rasterise(name, width, height);
    }
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    if (surface != nullptr) {
        // Checked now, while the pixels are still in memory; the surface is freed once the texture
        // has its copy.
        opaque = FullyOpaque(surface);
        texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
    }
    if (texture != nullptr && opaque) {
        opaque_.insert(texture);
    }
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    // A failure is remembered too, so a broken picture is not rasterised every frame.
    textures_.emplace(std::move(key), texture);
    return texture;
}

// Takes effect once: with entries already prepared, a further call returns without changing the
// scale or the cache folder.
void SpriteLibrary::StartRasterising(float pixelsPerUnit,
                                     const std::filesystem::path& cacheFolder) {
    if (!prepared_.empty()) {
        return;
    }
    cacheFolder_ = cacheFolder;
    const int step = ScaleStep(pixelsPerUnit);
    const float scale = StepScale(step);
    for (const std::string& name : catalog_.Names()) {
        const engine::Vector2 world = catalog_.Find(name)->WorldSize();
        auto prepared = std::make_unique<Prepared>();
        prepared->name = name;
        prepared->step = step;
        // The size has to be computed as in Texture, which compares only the step before it takes
        // the surface.
        prepared->width =
            std::clamp(static_cast<int>(std::ceil(world.x * scale)), 1, kMaxTextureSide);
        prepared->height =
            std::clamp(static_cast<int>(std::ceil(world.y * scale)), 1, kMaxTextureSide);
        // The plain pointer stays valid while the vector grows, since the entry itself lives on
        // the heap behind a unique_ptr.
        preparedByName_[name] = prepared.get();
        prepared_.push_back(std::move(prepared));
    }
    // Half the processors, at most four: the game's own thread and the music keep theirs.
    const unsigned count = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
    for (unsigned i = 0; i < count; ++i) {
        // The workers read the list and the cache folder without a lock, so both must be complete
        // before the first thread starts.
        workers_.emplace_back([this] {
            for (size_t next = nextPrepared_++; next < prepared_.size(); next = nextPrepared_++) {
                Prepare(*prepared_[next]);
            }
        });
    }
}

// Runs on the workers and, through WaitForPrepared, on the thread asking for a texture. Whoever
// moves the state from kWaiting to kTaken draws the picture; the others return at once, perhaps
// before it is finished.
void SpriteLibrary::Prepare(Prepared& prepared) const {
    // A fresh variable for each call, because a failed exchange overwrites it with the state it
    // found.
    int waiting = Prepared::kWaiting;
    if (!prepared.state.compare_exchange_strong(waiting, Prepared::kTaken,
                                                std::memory_order_acquire)) {
        return;
    }
    std::string svg;
    if (!cacheFolder_.empty()) {
        // The SVG is read again as raw bytes because the cache name is a hash of its content;
        // without a cache folder this is skipped.
        std::ifstream in(files_.find(prepared.name)->second, std::ios::binary);
        svg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::filesystem::path file =
        cacheFolder_.empty() ? std::filesystem::path{}
                             : CacheFile(cacheFolder_, svg, prepared.width, prepared.height);
    if (!file.empty()) {
        prepared.surface = ReadCached(file, prepared.width, prepared.height);
        prepared.fromCache = prepared.surface != nullptr;
    }
    if (prepared.surface == nullptr) {
        prepared.surface = Rasterise(prepared.name, prepared.width, prepared.height);
        if (prepared.surface != nullptr && !file.empty()) {
            WriteCached(file, *prepared.surface);
        }
    }
    // Set even when drawing failed and the surface is null, or a waiting thread would not wake.
    // The release order makes the surface and fromCache visible to a thread that loads kDone with
    // acquire.
    prepared.state.store(Prepared::kDone, std::memory_order_release);
    prepared.state.notify_all();
}

SpriteLibrary::Prepared* SpriteLibrary::WaitForPrepared(std::string_view name) {
    auto it = preparedByName_.find(name);
    if (it == preparedByName_.end()) {
        return nullptr;
    }
    Prepared& prepared = *it->second;
    // If no worker has reached this sprite yet, the calling thread draws it here instead of
    // waiting for its turn in the queue. Otherwise the call does nothing and the loop below sleeps
    // until the worker is done.
    Prepare(prepared);
    for (int state = prepared.state.load(std::memory_order_acquire); state != Prepared::kDone;
         state = prepared.state.load(std::memory_order_acquire)) {
        prepared.state.wait(state, std::memory_order_acquire);
    }
    return &prepared;
}

// Joins the workers first, so it blocks until the whole queue is drawn and fromCache can be read
// without a race. Pictures that Texture has already taken still count, since the flag is kept
// apart from the surface.
int SpriteLibrary::CachedPictures() {
    JoinWorkers();
    int count = 0;
    for (const auto& prepared : prepared_) {
        count += prepared->fromCache ? 1 : 0;
    }
    return count;
}

void SpriteLibrary::JoinWorkers() {
    for (std::thread& worker : workers_) {
        worker.join();
    }
    // Emptying the list makes a second call harmless, as joining a thread twice would throw.
    workers_.clear();
}

std::filesystem::path SpriteLibrary::DefaultCacheFolder() {
    // As the XDG rules ask, a relative XDG_CACHE_HOME is ignored.
    if (const char* cache = std::getenv("XDG_CACHE_HOME");
        cache != nullptr && std::filesystem::path(cache).is_absolute()) {
        return std::filesystem::path(cache) / "tierfall";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".cache" / "tierfall";
    }
    // An empty path, when neither variable is usable, turns the disk cache off if handed to
    // StartRasterising.
    return {};
}

// Has to run while the renderer still exists, because SDL_DestroyRenderer frees its textures
// itself and the pointers kept here would dangle.
void SpriteLibrary::ForgetRenderer(SDL_Renderer* renderer) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (std::get<0>(it->first) == renderer) {
            if (it->second != nullptr) {
                // The pointer leaves the set along with its texture, as SDL may give a later
                // texture the same address and it would then pass for opaque.
                opaque_.erase(it->second);
                SDL_DestroyTexture(it->second);
            }
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace app
