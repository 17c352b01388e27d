/*
 * Checks which folder is chosen for the save file and that the folder is really made. ChooseFolder
 * takes its three sources as arguments, so a plain table covers it, while PrepareFile is tested
 * against real folders and environment variables.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/storage/SaveLocation.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::SaveLocation;

TEST(StoreSaveLocationTest, ChoosesTheOptionThenXdgDataHomeThenHome) {
    // An option is used exactly as given, whereas the other two sources get a tierfall folder of
    // their own below them. With all three empty the answer is an empty path.
    const struct {
        const char* option;
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {"saves", "/data", "/home/ana", "saves"},
        {"", "/data", "/home/ana", "/data/tierfall"},
        {"", "", "/home/ana", "/home/ana/.local/share/tierfall"},
        // A relative XDG_DATA_HOME is invalid by the XDG rules and so ignored.
        {"", "relative/data", "/home/ana", "/home/ana/.local/share/tierfall"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveLocation::ChooseFolder(c.option, c.xdg, c.home), fs::path(c.folder))
            << "option '" << c.option << "' xdg '" << c.xdg << "' home '" << c.home << "'";
    }
}

class StoreSaveLocationFolderTest : public ::testing::Test {
protected:
    TempDir dir_{"tierfall-saves"};
    // Initialised from dir_, which therefore has to be declared before it.
    const fs::path& root_ = dir_.Path();
};

TEST_F(StoreSaveLocationFolderTest, CreatesTheChosenFolder) {
    std::string error;
    const fs::path given = root_ / "deep" / "saves";
    EXPECT_EQ(SaveLocation::PrepareFile(given.string(), error), given / "prefs.sqlite3");
    EXPECT_TRUE(fs::is_directory(given));

    ScopedEnvironment xdg("XDG_DATA_HOME", (root_ / "xdg").c_str());
    EXPECT_EQ(SaveLocation::PrepareFile("", error), root_ / "xdg" / "tierfall" / "prefs.sqlite3");
    EXPECT_TRUE(fs::is_directory(root_ / "xdg" / "tierfall"));
    EXPECT_TRUE(error.empty()) << error;
}

TEST_F(StoreSaveLocationFolderTest, FailsWithOneLineWhenNoFolderCanBeMade) {
    // A regular file stands where a folder is needed, so making the path fails even for root,
    // which a mere lack of permission would not ensure.
    std::ofstream(root_ / "file") << "in the way";
    std::string error;
    EXPECT_TRUE(SaveLocation::PrepareFile((root_ / "file" / "saves").string(), error).empty());
    EXPECT_NE(error.find((root_ / "file" / "saves").string()), std::string::npos) << error;

    ScopedEnvironment xdg("XDG_DATA_HOME", "");
    ScopedEnvironment home("HOME", "");
    // Cleared so that the first message cannot satisfy the check on the second, which must point
    // the player to the option.
    error.clear();
    EXPECT_TRUE(SaveLocation::PrepareFile("", error).empty());
    EXPECT_NE(error.find("--save-dir"), std::string::npos) << error;
}

}  // namespace
