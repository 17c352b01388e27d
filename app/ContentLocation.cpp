/*
 * Settles on one content folder by trying the sources in a fixed order. A non-empty option or
 * variable decides the result by itself, even when its folder does not exist, so a mistyped name
 * is reported and the folders near the binary are not tried. Only those fallback folders are
 * probed for the marker file.
 */
#include "app/ContentLocation.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The error code overload does not throw, so a path that cannot be examined counts as holding no
// content.
bool HoldsContent(const fs::path& folder) {
    std::error_code ignored;
    return fs::is_regular_file(folder / ContentLocation::kMarker, ignored);
}

engine::Result<fs::path> Named(const fs::path& folder, std::string_view by) {
    std::error_code ignored;
    if (!fs::is_directory(folder, ignored)) {
        return engine::Fail(std::string(by) + " " + folder.string() + ": no such folder");
    }
    return engine::Result<fs::path>::Success(folder);
}

}  // namespace

engine::Result<fs::path> ContentLocation::Find(std::string_view option, std::string_view variable,
                                               const fs::path& binaryFolder) {
    if (!option.empty()) {
        return Named(option, "--content");
    }
    if (!variable.empty()) {
        return Named(variable, "TIERFALL_CONTENT");
    }
    // Installed (bin/ beside share/), then a build folder.
    const fs::path candidates[] = {binaryFolder / TIERFALL_CONTENT_FROM_BINARY,
                                   binaryFolder / "content"};
    for (const fs::path& candidate : candidates) {
        if (HoldsContent(candidate)) {
            // Tidies the path as text only, without following links:
            // /opt/game/bin/../share/tierfall becomes /opt/game/share/tierfall.
            return engine::Result<fs::path>::Success(candidate.lexically_normal());
        }
    }
    return engine::Fail("no game content found in " + candidates[0].lexically_normal().string() +
                        " or " + candidates[1].lexically_normal().string() +
                        "; give its folder with --content DIR or TIERFALL_CONTENT");
}

engine::Result<fs::path> ContentLocation::Find(std::string_view option) {
    const char* variable = std::getenv("TIERFALL_CONTENT");
    // A missing variable must become empty text, because a string_view cannot be built from a null
    // pointer.
    return Find(option, variable != nullptr ? variable : "", BinaryFolder());
}

fs::path ContentLocation::BinaryFolder() {
    std::error_code failure;
    fs::path binary = fs::read_symlink("/proc/self/exe", failure);
    return failure ? fs::path() : binary.parent_path();
}
