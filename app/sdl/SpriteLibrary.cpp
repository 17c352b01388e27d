#include "app/sdl/SpriteLibrary.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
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

int ScaleStep(float pixelsPerUnit) {
    float step = std::ceil(std::log2(std::max(pixelsPerUnit, 1.0f)) * kStepsPerOctave - 1e-3f);
    return std::clamp(static_cast<int>(step), kMinStep, kMaxStep);
}

float StepScale(int step) {
    return std::exp2(static_cast<float>(step) / kStepsPerOctave);
}

uint8_t Unpremultiply(uint32_t channel, uint32_t alpha) {
    return static_cast<uint8_t>(std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

// Fully transparent pixels take the colour of an opaque neighbour (alpha stays 0). Filtering a
// scaled or turned picture blends neighbouring texels before alpha is applied, and black there
// would leave a dark fringe around every shape.
void BleedIntoTransparent(SDL_Surface* surface) {
    const int w = surface->w;
    const int h = surface->h;
    auto pixel = [surface](int x, int y) -> uint32_t& {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                           y * surface->pitch)[x];
    };
    // Two passes spread colour two texels out, as far as bilinear filtering at these scales reads.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<uint32_t> filled(static_cast<size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if ((pixel(x, y) >> 24) != 0 || (pixel(x, y) & 0xFFFFFF) != 0) {
                    continue;
                }
                for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h &&
                        ((pixel(nx, ny) >> 24) != 0 || (pixel(nx, ny) & 0xFFFFFF) != 0)) {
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

}  // namespace

SpriteLibrary::SpriteLibrary() = default;

SpriteLibrary::~SpriteLibrary() {
    for (auto& [key, texture] : textures_) {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
    }
    for (auto& [name, handle] : handles_) {
        g_object_unref(handle);
    }
}

bool SpriteLibrary::LoadFolder(const std::string& folder, std::string* error) {
    engine::SpriteCatalog catalog;
    if (!catalog.LoadFolder(folder, error)) {
        return false;
    }
    namespace fs = std::filesystem;
    for (const std::string& name : catalog.Names()) {
        std::string path = (fs::path(folder) / (name + ".svg")).string();
        GError* problem = nullptr;
        RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &problem);
        if (handle == nullptr) {
            if (error != nullptr) {
                *error = path + ": " + (problem != nullptr ? problem->message : "unreadable SVG");
            }
            if (problem != nullptr) {
                g_error_free(problem);
            }
            return false;
        }
        auto [it, inserted] = handles_.try_emplace(name, handle);
        if (!inserted) {
            g_object_unref(it->second);
            it->second = handle;
        }
        catalog_.Add(*catalog.Find(name));
    }
    return true;
}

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

SDL_Texture* SpriteLibrary::Texture(SDL_Renderer* renderer, std::string_view name,
                                    float pixelsPerUnit) {
    const engine::Sprite* sprite = catalog_.Find(name);
    if (sprite == nullptr) {
        return nullptr;
    }
    int step = ScaleStep(pixelsPerUnit);
    auto key = std::make_tuple(renderer, std::string(name), step);
    if (auto it = textures_.find(key); it != textures_.end()) {
        return it->second;
    }
    engine::Vector2 world = sprite->WorldSize();
    float scale = StepScale(step);
    int width = std::clamp(static_cast<int>(std::ceil(world.x * scale)), 1, kMaxTextureSide);
    int height = std::clamp(static_cast<int>(std::ceil(world.y * scale)), 1, kMaxTextureSide);
    SDL_Surface* surface = Rasterise(name, width, height);
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    if (surface != nullptr) {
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

void SpriteLibrary::ForgetRenderer(SDL_Renderer* renderer) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (std::get<0>(it->first) == renderer) {
            if (it->second != nullptr) {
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
