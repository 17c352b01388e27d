#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>

#include "game/Tower/TierLadder.h"
#include "game/Tower/TowerLooks.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TempDir.h"

namespace {

const std::filesystem::path kContent = TIERFALL_CONTENT_DIR;

TowerLooks GameLooks() {
    auto loaded = TowerLooks::Load(kContent / "settings" / "TowerLooks.json");
    EXPECT_TRUE(loaded.Ok()) << loaded.Error();
    return loaded.Ok() ? loaded.Value() : TowerLooks{};
}

// The game's own ladder: no two neighbouring tiers share a colour as far as play reaches, and
// every tier from 1 to 30 differs from every other in its look, band or pips, so a screenshot
// tells them apart even where the number is hard to read.
TEST(TierLadderTest, TheGameLadderTellsEveryTierFromItsNeighboursAndTheFirstThirtyApart) {
    const TowerLooks looks = GameLooks();
    const int lookCount = static_cast<int>(looks.looks.size());
    EXPECT_GE(lookCount, 10);
    for (int tier = 1; tier < 200; ++tier) {
        EXPECT_NE(looks.ladder.ColorOf(tier), looks.ladder.ColorOf(tier + 1)) << tier;
    }
    std::set<std::tuple<int, int, int>> seen;
    for (int tier = 1; tier <= 30; ++tier) {
        const TierLadder::Marks marks = looks.ladder.MarksOf(tier, lookCount);
        EXPECT_TRUE(
            seen.emplace(TierLadder::LookIndexOf(tier, lookCount), marks.band, marks.pips).second)
            << "tier " << tier << " reads like an earlier one";
    }
}

struct MarksCase {
    int tier;
    int look;
    int band;
    int pips;
};
std::string Describe(const MarksCase& c) {
    return "tier " + std::to_string(c.tier);
}
void PrintTo(const MarksCase& c, std::ostream* os) {
    *os << Describe(c);
}

class TierMarksTest : public ::testing::TestWithParam<MarksCase> {};

// Four looks, bands of three pips, two bands: the bands begin past the last look, fill pip by
// pip, and past the last band it stays and its pips count round.
TEST_P(TierMarksTest, LookBandAndPipsFollowTheTier) {
    TierLadder ladder;
    ladder.colors = {engine::Color::White(), engine::Color::Black()};
    ladder.bands = {{"Bronze", engine::Color::White()}, {"Silver", engine::Color::Black()}};
    ladder.pipsPerBand = 3;
    const MarksCase& c = GetParam();
    const TierLadder::Marks marks = ladder.MarksOf(c.tier, 4);
    EXPECT_EQ(TierLadder::LookIndexOf(c.tier, 4), c.look);
    EXPECT_EQ(marks.band, c.band);
    EXPECT_EQ(marks.pips, c.pips);
}

INSTANTIATE_TEST_SUITE_P(Tiers, TierMarksTest,
                         ::testing::Values(MarksCase{1, 0, -1, 0}, MarksCase{4, 3, -1, 0},
                                           MarksCase{5, 3, 0, 1}, MarksCase{7, 3, 0, 3},
                                           MarksCase{8, 3, 1, 1}, MarksCase{10, 3, 1, 3},
                                           MarksCase{11, 3, 1, 1}, MarksCase{0, 0, -1, 0}),
                         test_support::CaseName());

// A colour list whose neighbours repeat (the last and the first too, as it cycles) is a content
// error naming the entries, as is a colour that is not one.
TEST(TierLadderTest, RepeatedNeighbourColoursAreAContentError) {
    TempDir folder;
    const std::filesystem::path file = folder.Path() / "TowerLooks.json";
    auto load = [&](const std::string& colors) {
        std::ofstream(file) << R"({"badge": "b", "rangeRadius": 2, "touchRadius": 0.5,
            "touchLayer": 8, "labelFontSize": 40, "labelSize": [60, 50],
            "ladder": {"colors": )" +
                                   colors + R"(, "bands": [{"name": "Bronze",
            "color": "#D08A4E"}], "pipsPerBand": 5, "frame": "f", "pip": "p"},
            "looks": [{"name": "Cannon", "picture": "a", "plate": "b", "body": "c",
            "badgePosition": [0, 0], "barrels": []}]})";
        return TowerLooks::Load(file);
    };
    EXPECT_TRUE(load(R"(["#FF0000", "#00FF00", "#0000FF"])").Ok());
    auto wrapped = load(R"(["#FF0000", "#00FF00", "#FF0000"])");
    ASSERT_FALSE(wrapped.Ok());
    EXPECT_NE(wrapped.Error().find("entries 2 and 0"), std::string::npos) << wrapped.Error();
    auto adjacent = load(R"(["#FF0000", "#FF0000", "#0000FF"])");
    ASSERT_FALSE(adjacent.Ok());
    EXPECT_NE(adjacent.Error().find("entries 0 and 1"), std::string::npos) << adjacent.Error();
    auto bad = load(R"(["#FF0000", "red"])");
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.Error().find("\"red\""), std::string::npos) << bad.Error();
}

}  // namespace
