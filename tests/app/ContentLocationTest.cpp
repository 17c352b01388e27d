/*
 * Checks how ContentLocation::Find chooses the game's content folder from an option, an
 * environment variable's value and the binary's folder. The tests build small folder trees in a
 * temporary directory and pass all three values in as arguments, so the real environment plays no
 * part. One test covers the order of preference, the other the exact error text when nothing is
 * found.
 */
#include "app/ContentLocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// An ofstream creates no folders, so the tree has to be made first. A marker file holding an empty
// object is enough for Find to accept the folder.
void MakeContent(const fs::path& folder) {
    fs::create_directories(folder / "scene");
    std::ofstream(folder / ContentLocation::kMarker) << "{}";
}

}  // namespace

TEST(ContentLocationTest, TheOptionThenTheVariableThenTheFolderBesideTheBinary) {
    TempDir dir;
    const fs::path root = dir.Path();
    // An installed tree (bin/ beside share/tierfall) and a build folder (a content/ beside it).
    MakeContent(root / "usr" / "share" / "tierfall");
    fs::create_directories(root / "usr" / "bin");
    MakeContent(root / "build" / "content");
    MakeContent(root / "mine");
    fs::create_directories(root / "empty");
    const std::string mine = (root / "mine").string();
    // In the last case the variable names a folder that exists but holds no marker. Expecting the
    // option's folder there shows that the option wins before the variable can matter.
    const struct {
        const char* what;
        std::string option;
        std::string variable;
        fs::path binary;
        fs::path found;
    } cases[] = {
        {"installed", "", "", root / "usr" / "bin", root / "usr" / "share" / "tierfall"},
        {"build folder", "", "", root / "build", root / "build" / "content"},
        {"variable over the binary", "", mine, root / "usr" / "bin", mine},
        {"option over the variable", mine, (root / "empty").string(), root / "build", mine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Result<fs::path> found = ContentLocation::Find(c.option, c.variable, c.binary);
        ASSERT_TRUE(found.Ok()) << found.Error();
        // Compares the folders themselves and not their spelling, so a result that goes through
        // ".." still matches.
        EXPECT_TRUE(fs::equivalent(found.Value(), c.found)) << found.Value();
    }
}

TEST(ContentLocationTest, SaysWhereItLookedWhenThereIsNoContent) {
    TempDir dir;
    const fs::path missing = dir.Path() / "missing";
    // An option or a variable that names a missing folder is an error of its own, with no fall
    // back to the next source. Only when both are empty are the two places near the binary tried:
    // for a binary in /a/b these are /a/share/tierfall and then /a/b/content.
    const struct {
        std::string option;
        std::string variable;
        std::string error;
    } cases[] = {
        {missing.string(), "", "--content " + missing.string() + ": no such folder"},
        {"", missing.string(), "TIERFALL_CONTENT " + missing.string() + ": no such folder"},
        {"", "",
         "no game content found in " + (dir.Path().parent_path() / "share" / "tierfall").string() +
             " or " + (dir.Path() / "content").string() +
             "; give its folder with --content DIR or TIERFALL_CONTENT"},
    };
    for (const auto& c : cases) {
        engine::Result<fs::path> found = ContentLocation::Find(c.option, c.variable, dir.Path());
        ASSERT_FALSE(found.Ok());
        EXPECT_EQ(found.Error(), c.error);
    }
}
