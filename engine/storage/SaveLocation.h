// Where the saved preferences live: the folder given on the command line, else the user's data
// folder by the XDG rules. The front end asks it once at start, before it opens the store.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class SaveLocation {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    // Chooses the folder from the --save-dir value and the values of XDG_DATA_HOME and HOME (an
    // empty text stands for an option or variable that is not set). Empty when none of them gives
    // a folder.
    static std::filesystem::path ChooseFolder(std::string_view saveDirOption,
                                              std::string_view xdgDataHome, std::string_view home);

    // Reads the environment, creates the chosen folder and answers the path of the save file;
    // an empty path and a one-line reason when there is no folder or it cannot be created.
    static std::filesystem::path PrepareFile(std::string_view saveDirOption, std::string& error);
};

}  // namespace engine
