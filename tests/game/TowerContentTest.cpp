/*
 * Loads tower content from small files in a temporary folder and checks what is accepted, which
 * defaults are filled in and what the errors say. The fixture first loads a library with a single
 * bullet, because looks name their bullets and LoadAll looks the names up in it. The tests then
 * write their looks and load the folder; one goes on to compare the result with the barrels of a
 * TowerLooks. The settings test works on altered copies of the game's own file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/Audio/SoundLibrary.h"
#include "game/Bullet/BulletLibrary.h"
#include "game/Tower/TowerLooks.h"
#include "game/Tower/TowerSettings.h"
#include "game/Tower/TowerSetup.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TempDir.h"

namespace {

const std::filesystem::path kContent = TIERFALL_CONTENT_DIR;

class TowerContentTest : public ::testing::Test {
protected:
    TowerContentTest() {
        Write(
            dir.Path() / "Bullets.json",
            R"({"poolSize": 100, "bullets": [{"name": "Pellet", "sprite": "towers/pellet", "speed": 5}]})");
        auto loaded = BulletLibrary::Load(dir.Path() / "Bullets.json", sounds);
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        bullets = loaded.Value();
        // Has to exist before the first WriteLook, since an ofstream creates a file but not its
        // folder.
        std::filesystem::create_directory(looks);
    }

    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file) << text;
    }
    void WriteLook(const std::string& name, const std::string& points) {
        // Adds the list brackets around the points, so an empty string gives a look with an empty
        // list and not a malformed file.
        Write(looks / name, R"({"bulletPoints": [)" + points + "]}");
    }

    // Declared before looks, which is initialised from its path; members are initialised in the
    // order of their declaration.
    TempDir dir{"tierfall-towers"};
    std::filesystem::path looks = dir.Path() / "Towers";
    SoundLibrary sounds;
    BulletLibrary bullets;
};

TEST_F(TowerContentTest, LooksComeInFileNameOrderWithTheirDefaultsAndDamageTotals) {
    // Written before a.json, so the order checked below cannot come from the order of writing.
    WriteLook("b.json", R"({"pointID": 0, "bullet": "Pellet", "damage": 0.5},
                           {"pointID": 1, "bullet": "Pellet", "damage": 0.5, "offset": 0.5,
                            "scale": 2})");
    WriteLook("a.json", R"({"pointID": 0, "bullet": "Pellet"})");
    // Has to be passed over, as its text is not JSON and would make the load fail.
    Write(looks / "notes.txt", "not a look");
    auto loaded = TowerSetup::LoadAll(looks, bullets);
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const std::vector<TowerSetup>& list = loaded.Value();
    ASSERT_EQ(list.size(), 2u);

    const PointData& single = list[0].BulletPoints().at(0);
    EXPECT_EQ(single.bullet, bullets.Find("Pellet"));
    // The file gives only a pointID and a bullet, so this scale and the damage and offset below
    // are the defaults.
    EXPECT_EQ(single.scale, 1.0f);
    EXPECT_EQ(single.damage, 1.0);
    EXPECT_EQ(single.offset, 0.0f);
    EXPECT_EQ(list[0].totalDamage, "100%");

    ASSERT_EQ(list[1].BulletPoints().size(), 2u);
    EXPECT_EQ(list[1].ID(), 1);
    EXPECT_EQ(list[1].BulletPoints()[1].offset, 0.5f);
    EXPECT_EQ(list[1].BulletPoints()[1].scale, 2.0f);
    // The total adds up the points: 0.5 + 0.5 = 1, the same as the single barrel with its default
    // damage.
    EXPECT_EQ(list[1].totalDamage, "100%");
}

struct BadLook {
    const char* points;
    // A part of the expected message, which Describe also uses to describe the case.
    const char* error;
};

std::string Describe(const BadLook& c) {
    return c.error;
}
void PrintTo(const BadLook& c, std::ostream* os) {
    *os << Describe(c);
}

class TowerContentErrorTest : public TowerContentTest,
                              public ::testing::WithParamInterface<BadLook> {};

TEST_P(TowerContentErrorTest, ABadLookStopsLoadingWithOneLineNamingTheFile) {
    // A good look comes first, so the error has to name the file that failed and not simply the
    // first one read.
    WriteLook("1_good.json", R"({"pointID": 0, "bullet": "Pellet"})");
    WriteLook("2_bad.json", GetParam().points);
    auto loaded = TowerSetup::LoadAll(looks, bullets);
    ASSERT_FALSE(loaded.Ok());
    EXPECT_NE(loaded.Error().find("2_bad.json"), std::string::npos) << loaded.Error();
    EXPECT_NE(loaded.Error().find(GetParam().error), std::string::npos) << loaded.Error();
    EXPECT_EQ(loaded.Error().find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, TowerContentErrorTest,
    ::testing::Values(BadLook{R"({"pointID": 0, "bullet": "Laser"})", "unknown bullet \"Laser\""},
                      BadLook{"", "at least one barrel"},
                      BadLook{R"({"pointID": -1, "bullet": "Pellet"})", "pointID"},
                      BadLook{R"({"pointID": 0, "bullet": "Pellet", "offset": 1.5})", "offset"},
                      BadLook{R"({"pointID": 0, "bullet": "Pellet", "damage": -1})", "damage"},
                      BadLook{R"({"pointID": 0})", "bullet"}),
    test_support::CaseName());

TEST_F(TowerContentTest, AFolderWithoutLooksIsAContentError) {
    auto empty = TowerSetup::LoadAll(looks, bullets);
    ASSERT_FALSE(empty.Ok());
    EXPECT_NE(empty.Error().find("no tower looks"), std::string::npos) << empty.Error();
    // A missing folder comes back as a failed result, just like an empty one.
    EXPECT_FALSE(TowerSetup::LoadAll(dir.Path() / "missing", bullets).Ok());
}

TEST_F(TowerContentTest, TheLooksBarrelsMustBeDrawnByTheTowerLooksOneForOne) {
    WriteLook("1_single.json", R"({"pointID": 0, "bullet": "Pellet"})");
    WriteLook("2_twin.json", R"({"pointID": 0, "bullet": "Pellet", "damage": 0.5},
                              {"pointID": 1, "bullet": "Pellet", "damage": 0.5})");
    auto loaded = TowerSetup::LoadAll(looks, bullets);
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    TowerLooks drawn;
    drawn.looks.resize(2);
    // A pointID is the index of a barrel: the first look uses only 0 and needs one barrel, while
    // the twin uses 0 and 1 and needs two.
    drawn.looks[0].barrels.resize(1);
    drawn.looks[1].name = "Twin";
    drawn.looks[1].barrels.resize(2);
    EXPECT_EQ(TowerSetup::CheckAgainst(loaded.Value(), drawn, looks), "");

    // With one barrel left only index 0 exists, so pointID 1 has nothing to match. The message
    // names both sides, the file and the drawn look.
    drawn.looks[1].barrels.resize(1);
    const std::string missing = TowerSetup::CheckAgainst(loaded.Value(), drawn, looks);
    EXPECT_NE(missing.find("2_twin.json: pointID 1"), std::string::npos) << missing;
    EXPECT_NE(missing.find("\"Twin\""), std::string::npos) << missing;

    // Two loaded looks now stand against three drawn ones. The message reports the count even
    // though the twin still lacks its barrel.
    drawn.looks.resize(3);
    EXPECT_NE(TowerSetup::CheckAgainst(loaded.Value(), drawn, looks).find("has 2 looks"),
              std::string::npos);
}

TEST_F(TowerContentTest, TowerSettingsRefuseAnEmptyFrameNoTextOffsetsAndUnknownEases) {
    std::ifstream in(kContent / "settings" / "TowerSettings.json");
    // The parentheses around the first iterator keep this line from being read as a function
    // declaration.
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Replaces the first match in a fresh copy of the good text, so the cases do not build on one
    // another. The match is literal, spaces included, so a new value or layout in the settings
    // file has to be repeated in these strings.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        Write(dir.Path() / "TowerSettings.json", text);
        return TowerSettings::Load(dir.Path() / "TowerSettings.json");
    };
    // Replaces a key by itself to show that the unaltered file loads. Without this, the refusals
    // below could have some other cause.
    EXPECT_TRUE(with("\"aimEasing\"", "\"aimEasing\"").Ok());
    EXPECT_NE(with("\"maxRectSize\": [128, 128]", "\"maxRectSize\": [0, 128]")
                  .Error()
                  .find("maxRectSize"),
              std::string::npos);
    EXPECT_NE(with("\"aimEasing\": \"InQuad\"", "\"aimEasing\": \"Wobbly\"").Error().find("Wobbly"),
              std::string::npos);
    // Drops everything from this key on and closes the object after an empty list, so the text
    // before it stays as it was.
    const size_t start = good.find("\"textOffsets\"");
    std::string noOffsets = good.substr(0, start) + "\"textOffsets\": []\n}\n";
    Write(dir.Path() / "TowerSettings.json", noOffsets);
    auto empty = TowerSettings::Load(dir.Path() / "TowerSettings.json");
    ASSERT_FALSE(empty.Ok());
    EXPECT_NE(empty.Error().find("textOffsets"), std::string::npos) << empty.Error();
}

}  // namespace
