// Build tool: rasterises the game's SVG icon to a square PNG of the given size with librsvg and
// cairo, as the game draws its sprites. The build runs it once per hicolor size.
//   tierfall_render_icon ICON.svg SIZE OUT.png
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <charconv>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tierfall_render_icon ICON.svg SIZE OUT.png\n");
        return 2;
    }
    int size = 0;
    const char* sizeEnd = argv[2] + std::strlen(argv[2]);
    if (auto [ptr, ec] = std::from_chars(argv[2], sizeEnd, size);
        ec != std::errc() || ptr != sizeEnd || size < 1 || size > 4096) {
        std::fprintf(stderr, "tierfall_render_icon: size must be 1 to 4096 pixels, got %s\n",
                     argv[2]);
        return 2;
    }
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(argv[1], &error);
    if (handle == nullptr) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error != nullptr ? error->message : "unreadable");
        return 1;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cairo = cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(size), static_cast<double>(size)};
    const bool drawn = rsvg_handle_render_document(handle, cairo, &viewport, &error);
    cairo_destroy(cairo);
    int code = 0;
    if (!drawn) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error != nullptr ? error->message : "not drawn");
        code = 1;
    } else if (cairo_surface_write_to_png(surface, argv[3]) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[3]);
        code = 1;
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return code;
}
