/*
 * Picks the save folder from the option, then XDG_DATA_HOME, then HOME, and creates it. The choice
 * works only on the texts it is given; PrepareFile reads the environment and touches the disk.
 */
#include "engine/storage/SaveLocation.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    // A string_view must not be built from null, so an unset variable becomes an empty text.
    return value != nullptr ? value : "";
}

}  // namespace

std::filesystem::path SaveLocation::ChooseFolder(std::string_view saveDirOption,
                                                 std::string_view xdgDataHome,
                                                 std::string_view home) {
    // The option is used as given, with no subfolder added; "/data" as XDG_DATA_HOME gives
    // "/data/tierfall" instead.
    if (!saveDirOption.empty()) {
        return std::filesystem::path(saveDirOption);
    }
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (!xdgDataHome.empty() && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / "tierfall";
    }
    if (!home.empty()) {
        return std::filesystem::path(home) / ".local" / "share" / "tierfall";
    }
    return {};
}

std::filesystem::path SaveLocation::PrepareFile(std::string_view saveDirOption,
                                                std::string& error) {
    const std::filesystem::path folder =
        ChooseFolder(saveDirOption, Environment("XDG_DATA_HOME"), Environment("HOME"));
    if (folder.empty()) {
        error = "no save folder: HOME is not set; give one with --save-dir DIR";
        return {};
    }
    std::error_code failure;
    // Creates missing parents too; a folder that already exists is not a failure.
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        error = folder.string() + ": cannot create the save folder: " + failure.message();
        return {};
    }
    return folder / kFileName;
}

}  // namespace engine
