// What the installed game brings to the desktop besides the binary: the fonts it finds by name,
// and the icon its window shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/sdl/FontLocator.h"
#include "app/sdl/WindowIcon.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

TEST(PackagingTest, FindsTheGameFontsByNameAndNamesAFontThatIsMissing) {
    engine::Result<app::FontFiles> fonts = app::FontLocator::GameFonts();
    ASSERT_TRUE(fonts.Ok()) << fonts.Error();
    EXPECT_EQ(fs::path(fonts.Value().bold).filename(), "DejaVuSans-Bold.ttf");
    EXPECT_EQ(fs::path(fonts.Value().regular).filename(), "DejaVuSans.ttf");
    EXPECT_TRUE(fs::is_regular_file(fonts.Value().bold));

    // fontconfig answers a near match for any name; another family is not taken for it.
    engine::Result<std::string> missing = app::FontLocator::Find("Tierfall Missing Sans", true);
    ASSERT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Error(),
              "no font \"Tierfall Missing Sans Bold\" found through fontconfig (on Debian: apt "
              "install fonts-dejavu-core)");
}

TEST(PackagingTest, TheWindowIconIsTheContentIconDrawnAtItsSize) {
    engine::Result<app::SurfacePtr> icon = app::WindowIcon::Rasterise(TIERFALL_CONTENT_DIR);
    ASSERT_TRUE(icon.Ok()) << icon.Error();
    SDL_Surface* surface = icon.Value().get();
    ASSERT_EQ(surface->w, app::WindowIcon::kSize);
    ASSERT_EQ(surface->h, app::WindowIcon::kSize);
    auto alpha = [surface](int x, int y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        return row[x] >> 24;
    };
    // A rounded tile: its corners are clear, its middle and its edges' middles are drawn.
    EXPECT_EQ(alpha(0, 0), 0u);
    EXPECT_EQ(alpha(surface->w - 1, surface->h - 1), 0u);
    EXPECT_EQ(alpha(surface->w / 2, surface->h / 2), 255u);
    EXPECT_EQ(alpha(surface->w / 2, 6), 255u);

    TempDir empty;
    engine::Result<app::SurfacePtr> none = app::WindowIcon::Rasterise(empty.Path());
    ASSERT_FALSE(none.Ok());
    EXPECT_NE(none.Error().find((empty.Path() / "icon").string()), std::string::npos)
        << none.Error();
}
