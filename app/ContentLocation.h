// Where the game's content is: the folder named by --content, else by TIERFALL_CONTENT, else the
// one that travels with the binary: `<bin>/../share/tierfall` in an installed tree, or the link
// `<build>/content` that the build folder holds to the checkout's content. Nothing absolute is
// compiled in, so an installed tree can be moved and still finds its content.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/Result.h"

class ContentLocation {
public:
    // A folder beside the binary is taken for content when it holds this file.
    static constexpr const char* kMarker = "scene/game.json";

    // Chooses from the option, the variable (empty text: not given) and the binary's folder.
    // A folder named by the option or the variable must exist (a file missing in it is named
    // by the loader that wants it); fails with one line naming it, or the places looked at.
    static engine::Result<std::filesystem::path> Find(std::string_view option,
                                                      std::string_view variable,
                                                      const std::filesystem::path& binaryFolder);
    // The same with this process's TIERFALL_CONTENT and binary.
    static engine::Result<std::filesystem::path> Find(std::string_view option);
    // The folder of the running binary (/proc/self/exe), empty when the system does not say.
    static std::filesystem::path BinaryFolder();
};
