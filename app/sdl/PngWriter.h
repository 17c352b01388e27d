// Writes SDL surfaces as PNG files through cairo, and reads PNG files back into surfaces, for
// screenshots and for the tests that look at them.
#pragma once

#include <SDL.h>

#include <string>

namespace app {

class PngWriter {
public:
    // Any 32-bit surface; the picture is written opaque where the surface is.
    static bool Write(SDL_Surface* surface, const std::string& path, std::string* error);
    // An ARGB8888 surface owned by the caller, or nullptr with one line in error.
    static SDL_Surface* Read(const std::string& path, std::string* error);
};

}  // namespace app
