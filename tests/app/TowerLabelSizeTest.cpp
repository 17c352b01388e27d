/*
 * Checks that tower tier numbers stay readable by measuring them instead of comparing images. One
 * tower is built from the real content, its looks are shown one at a time, and the draw list gives
 * the text and badge sizes in world units. Those become window pixels, at which SDL_ttf opens the
 * bold font and measures the digits. TTF_Init has to come before the first font is opened, and
 * each pass closes its own font before TTF_Quit.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/sdl/FontLocator.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/Tower/TowerBuilder.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerLooks.h"
#include "game/Tower/TowerManager.h"
#include "game/Tower/TowerSettings.h"

namespace {

const std::filesystem::path kContent = TIERFALL_CONTENT_DIR;
// The desktop window: 540 pixels across a world ten units wide.
constexpr float kWindowPixelsPerUnit = 54.0f;
constexpr int kMinDigitPixels = 14;

// The tier number is the biggest read on a tower: on every look, fitted into the tower frame as
// play fits it, the digits drawn at the 540 × 960 window are at least 14 px tall in the game's
// bold face, outlined, and two of them fit on the badge.
TEST(TowerLabelSizeTest, EveryLookShowsTwoOutlinedDigitsAtLeastFourteenPixelsTall) {
    auto looks = TowerLooks::Load(kContent / "settings" / "TowerLooks.json");
    ASSERT_TRUE(looks.Ok()) << looks.Error();
    auto settings = TowerSettings::Load(kContent / "settings" / "TowerSettings.json");
    ASSERT_TRUE(settings.Ok()) << settings.Error();
    engine::SpriteCatalog sprites;
    std::string error;
    ASSERT_TRUE(sprites.LoadFolder((kContent / "sprites").string(), &error)) << error;
    auto fonts = app::FontLocator::GameFonts();
    ASSERT_TRUE(fonts.Ok()) << fonts.Error();
    ASSERT_EQ(TTF_Init(), 0);

    engine::Runtime runtime{{.echoLog = false}};
    TowerBuilder builder(looks.Value(), sprites, settings.Value(), 10);
    const std::vector<const engine::Sprite*> pictures = builder.Pictures();
    TowerController& tower = builder.Build(runtime.CreateObject("Towers"), 0);
    // These children, the pictures and the entries of the looks file are read with one index, so
    // all three must keep the same order.
    const auto& lookObjects = tower.Object().Find("Tiers")->Children();
    for (size_t i = 0; i < lookObjects.size(); ++i) {
        SCOPED_TRACE(looks.Value().looks[i].name);
        for (size_t j = 0; j < lookObjects.size(); ++j) {
            // Leaves one look active, because the search through the draw list keeps the last text
            // and badge it meets.
            lookObjects[j]->SetActive(j == i);
        }
        ASSERT_NE(pictures[i], nullptr);
        // Scaling comes before the draw list is built, so the sizes read from it are the fitted
        // ones.
        TowerManager::SetTierScale(lookObjects[i]->GetTransform(), *pictures[i],
                                   settings.Value().maxRectSize);
        // The label is found by position, as the last child of the look's first child, so
        // reordering those children breaks this lookup.
        engine::SceneObject& label = *lookObjects[i]->Children().front()->Children().back();
        label.Find("Text")->GetComponent<engine::Text>()->text = "88";

        engine::DrawList list;
        list.Build(runtime);
        const engine::DrawItem* text = nullptr;
        const engine::DrawItem* badge = nullptr;
        for (const engine::DrawItem& item : list.Items()) {
            if (item.kind == engine::DrawItem::Kind::Text) {
                text = &item;
            } else if (item.sprite->name == looks.Value().badge) {
                badge = &item;
            }
        }
        ASSERT_NE(text, nullptr);
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(text->text->outline);

        // The cast drops the fraction: a font size of 0.4 gives 21.6, so the font opens at 21.
        const int pixelSize = static_cast<int>(text->fontSize * kWindowPixelsPerUnit);
        TTF_Font* font = TTF_OpenFont(fonts.Value().bold.c_str(), pixelSize);
        ASSERT_NE(font, nullptr);
        int minY = 0, maxY = 0, advance = 0;
        ASSERT_EQ(TTF_GlyphMetrics(font, '8', nullptr, nullptr, &minY, &maxY, &advance), 0);
        int width = 0;
        TTF_SizeUTF8(font, "88", &width, nullptr);
        TTF_CloseFont(font);
        // Both bounds are measured from the baseline, so their difference is the digit's own
        // height, not the font's line height.
        EXPECT_GE(maxY - minY, kMinDigitPixels) << "font of " << pixelSize << " px";
        // The badge as drawn in the window.
        const float badgeWidth = badge->size.x * kWindowPixelsPerUnit;
        EXPECT_LE(static_cast<float>(width), badgeWidth) << "badge of " << badgeWidth << " px";
    }
    TTF_Quit();
}

}  // namespace
