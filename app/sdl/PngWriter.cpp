/*
 * Moves pictures between SDL surfaces and PNG files, with cairo doing the encoding and decoding.
 * Writing converts the surface to ARGB8888 and lets cairo read those pixels in place; reading
 * copies cairo's pixels into a new surface and undoes the premultiplied alpha on the way. Both
 * report failure by their return value, and put a line starting with the path into the error
 * string if the caller passed one.
 */
#include "app/sdl/PngWriter.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

namespace app {

bool PngWriter::Write(SDL_Surface* surface, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error != nullptr) {
            *error = path + ": " + what;
        }
        return false;
    };
    if (surface == nullptr) {
        return fail("no picture to write");
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) {
        return fail(std::string("cannot convert the picture: ") + SDL_GetError());
    }
    // RGB24 reads the same 32-bit words and ignores their alpha byte: the file comes out opaque.
    cairo_surface_t* image =
        cairo_image_surface_create_for_data(static_cast<unsigned char*>(argb->pixels),
                                            CAIRO_FORMAT_RGB24, argb->w, argb->h, argb->pitch);
    cairo_status_t status = cairo_surface_status(image);
    if (status == CAIRO_STATUS_SUCCESS) {
        status = cairo_surface_write_to_png(image, path.c_str());
    }
    // The cairo surface borrows the pixels of argb, so it goes first; the status is a plain value
    // and outlives both.
    cairo_surface_destroy(image);
    SDL_FreeSurface(argb);
    if (status != CAIRO_STATUS_SUCCESS) {
        return fail(cairo_status_to_string(status));
    }
    return true;
}

SDL_Surface* PngWriter::Read(const std::string& path, std::string* error) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    cairo_status_t status = cairo_surface_status(image);
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error != nullptr) {
            *error = path + ": " + cairo_status_to_string(status);
        }
        // On failure cairo returns an error surface rather than null, and that is released too.
        cairo_surface_destroy(image);
        return nullptr;
    }
    int width = cairo_image_surface_get_width(image);
    int height = cairo_image_surface_get_height(image);
    bool hasAlpha = cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32;
    const unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        for (int y = 0; y < height; ++y) {
            auto* in = reinterpret_cast<const uint32_t*>(data + y * stride);
            auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                    y * surface->pitch);
            for (int x = 0; x < width; ++x) {
                uint32_t p = in[x];
                uint32_t a = hasAlpha ? p >> 24 : 255;
                // cairo stores colours multiplied by alpha, SDL wants them straight. With a = 128
                // and c = 64 this gives (16320 + 64) / 128 = 128. Alpha 0 has no colour to recover
                // and would divide by zero; alpha 255 leaves c as it is.
                auto straight = [a](uint32_t c) {
                    return a == 0 ? 0u : std::min<uint32_t>(255, (c * 255 + a / 2) / a);
                };
                out[x] = (a << 24) | (straight((p >> 16) & 0xFF) << 16) |
                         (straight((p >> 8) & 0xFF) << 8) | straight(p & 0xFF);
            }
        }
    } else if (error != nullptr) {
        *error = path + ": " + SDL_GetError();
    }
    cairo_surface_destroy(image);
    return surface;
}

}  // namespace app
