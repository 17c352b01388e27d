// The pace workbench: the run report's timeline, the writers of `tierfall simulate` (CSV,
// percentiles and summary, the SVG chart, progress) and the command itself as a designer runs it.
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/sim/Csv.h"
#include "app/sim/PaceChart.h"
#include "app/sim/PaceSummary.h"
#include "app/sim/Progress.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The arguments set only what the tests vary; money and tower price stay at 40 and 20, so each
// record is worth 2.0 tower prices. Times are in seconds, and only a failed wave names who
// crossed.
WaveRecord Wave(int wave, double start, double end, bool failed, bool boss = false,
                int topTier = 1) {
    WaveRecord record;
    record.wave = wave;
    record.boss = boss;
    record.startTime = start;
    record.endTime = end;
    record.outcome = failed ? "failed" : "completed";
    record.topTier = topTier;
    record.money = 40.0;
    record.towerPrice = 20.0;
    record.crossedBy = failed ? "basic_green" : "";
    return record;
}

// Two runs over three minutes. Run A: waves 1-3, boss wave 3 lost once then beaten at 150 s,
// then wave 4 lost. Run B: loses wave 1, then climbs to wave 2.
std::vector<sim::SimRun> TwoRuns() {
    sim::SimRun a;
    a.seed = 5;
    a.waves = {Wave(1, 0, 30, false),
               Wave(2, 35, 60, false),
               Wave(3, 65, 100, true, true),
               Wave(2, 105, 120, false),
               Wave(3, 125, 150, false, true, 4),
               Wave(4, 155, 170, true, false, 4)};
    sim::SimRun b;
    b.seed = 6;
    b.waves = {Wave(1, 0, 40, true), Wave(1, 45, 80, false), Wave(2, 85, 170, false)};
    return {a, b};
}

// Reads in binary so that two files compare byte for byte. A file that cannot be opened gives an
// empty string, which the JSON parser then refuses with an exception.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Moves on by one character after each hit, so overlapping matches count separately.
size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The shell splits the arguments and they are not quoted here, so paths passed in must hold no
// spaces. A process that ended without an exit code, such as by a signal, gives -1 and so can't
// pass for a success.
int RunTierfall(const std::string& arguments) {
    const std::string command = std::string(TIERFALL_BINARY) + " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(PaceWorkbenchTest, CsvQuotesOnlyFieldsThatNeedIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"basic_green", "basic_green"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
    };
    for (const auto& [text, written] : cases) {
        EXPECT_EQ(sim::CsvField(text), written) << text;
    }
    // The empty last field still gets its comma before the line break, so the number of columns
    // stays the same.
    EXPECT_EQ(sim::CsvLine({"1", "a,b", ""}), "1,\"a,b\",\n");
}

TEST(PaceWorkbenchTest, PercentilesInterpolateBetweenRanksOfUnsortedValues) {
    EXPECT_FALSE(sim::Percentile({}, 0.5).has_value());
    EXPECT_DOUBLE_EQ(*sim::Percentile({7}, 0.9), 7.0);
    const std::vector<double> values = {30, 10, 20, 40};
    EXPECT_DOUBLE_EQ(*sim::Percentile(values, 0.0), 10.0);
    EXPECT_DOUBLE_EQ(*sim::Percentile(values, 0.5), 25.0);
    EXPECT_DOUBLE_EQ(*sim::Percentile(values, 1.0), 40.0);
    // The rank is the share times the number of gaps: 0.1 × 3 = 0.3, which lies three tenths of
    // the way from 10 to 20. For 0.9 it is 2.7, giving 30 + 0.7 × 10 = 37.
    EXPECT_NEAR(*sim::Percentile(values, 0.1), 13.0, 1e-9);
    EXPECT_NEAR(*sim::Percentile(values, 0.9), 37.0, 1e-9);
}

TEST(PaceWorkbenchTest, SummaryReadsMinutesAndTheFirstBossFromTimelines) {
    const sim::PaceSummary summary = sim::PaceSummary::Of(TwoRuns(), 180.0);
    // 180 seconds make three whole minutes. The checks below index all three, so the test stops
    // here if one is absent.
    ASSERT_EQ(summary.minutes.size(), 3u);
    // Minute 1: A started wave 2, B only wave 1; A completed 2, B lost 1 of the 3 ended.
    EXPECT_DOUBLE_EQ(*summary.minutes[0].wave.p50, 1.5);
    // A's wave 2 ends at exactly 60 s and belongs to minute 1. Counted in minute 2 it would leave
    // two ended waves here and a rate of one half.
    EXPECT_NEAR(*summary.minutes[0].failureRate, 1.0 / 3.0, 1e-9);
    // Minute 2: A had started wave 3, B wave 2.
    EXPECT_DOUBLE_EQ(*summary.minutes[1].wave.p90, 2.9);
    // A is back on wave 2 at 120 s after losing wave 3, yet it counts as 3: the value is the
    // highest wave started, not the latest. Between 2 and 3 the 10th percentile is 2.1.
    EXPECT_DOUBLE_EQ(*summary.minutes[1].wave.p10, 2.1);
    // Minute 3: A's last end is wave 4 at tier 4, B's is wave 2 at tier 1.
    EXPECT_DOUBLE_EQ(*summary.minutes[2].topTier.p50, 2.5);
    EXPECT_DOUBLE_EQ(*summary.minutes[2].moneyInTowerPrices.p50, 2.0);

    ASSERT_EQ(summary.perRun.size(), 2u);
    const sim::RunSummary& a = summary.perRun[0];
    EXPECT_FALSE(a.lostWave1);
    // The first meeting counts from the start of the lost attempt at 65 s, while the win below
    // counts from the end of the second attempt at 150 s.
    EXPECT_DOUBLE_EQ(*a.firstBossMinute, 65.0 / 60.0);
    EXPECT_DOUBLE_EQ(*a.firstBossBeatenMinute, 150.0 / 60.0);
    EXPECT_EQ(*a.topTierAtFirstBossWin, 4);
    // Only wave 4 ends after the win, and it is lost, so the share is 1 of 1. Counting from the
    // lost attempt instead would bring in the won waves 2 and 3 and lower it.
    EXPECT_DOUBLE_EQ(*a.failShareAfterFirstBoss, 1.0);
    const sim::RunSummary& b = summary.perRun[1];
    EXPECT_TRUE(b.lostWave1);
    // A run that never meets a boss holds no value rather than zero, which would read as a boss at
    // the very start.
    EXPECT_FALSE(b.firstBossMinute.has_value());
    EXPECT_FALSE(b.failShareAfterFirstBoss.has_value());
    EXPECT_EQ(summary.runsLosingWave1, 1);
    // B has no boss minute and is left out of the percentile, so the median is A's value alone.
    EXPECT_DOUBLE_EQ(*summary.firstBossMinute.p50, 65.0 / 60.0);

    const nlohmann::json json = nlohmann::json::parse(summary.ToJson());
    EXPECT_EQ(json["minutes"].size(), 3u);
    EXPECT_TRUE(json["perRun"][1]["firstBossMinute"].is_null());
}

TEST(PaceWorkbenchTest, ChartIsSvgARendererReadsWithEverySeries) {
    const std::vector<sim::SimRun> runs = TwoRuns();
    const std::string svg = sim::PaceChartSvg(sim::PaceSummary::Of(runs, 180.0), runs);
    // GLib expects the error pointer to be null before the call. The handle comes back null when
    // the SVG does not parse, and the message is then in the error.
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    ASSERT_NE(handle, nullptr) << (error != nullptr ? error->message : "");
    g_object_unref(handle);

    for (const char* series :
         {"id=\"band\"", "id=\"median\"", "id=\"failures\"", "id=\"bosses\""}) {
        EXPECT_EQ(Count(svg, series), 1u) << series;
    }
    // Three failed waves in all; boss wave 3 shaded once though met twice.
    const std::string failures = svg.substr(svg.find("id=\"failures\""));
    // The text is cut at the group's closing tag so that circles drawn elsewhere don't count. The
    // three are A's waves 3 and 4 and B's wave 1.
    EXPECT_EQ(Count(failures.substr(0, failures.find("</g>")), "<circle"), 3u);
    EXPECT_EQ(Count(svg, "<title>boss wave 3</title>"), 1u);
    // The median has a point for minute 0 and one for each minute.
    const std::string median = svg.substr(svg.find("id=\"median\""));
    // Each point is written as x,y with one comma, so counting commas up to the end of the element
    // counts points: 1 + 3 = 4.
    const std::string points = median.substr(median.find("points=\""));
    EXPECT_EQ(Count(points.substr(0, points.find("/>")), ","), 4u);
}

TEST(PaceWorkbenchTest, ProgressShowsRunsMinutesAndTimeLeft) {
    // 240 of 960 game minutes took 30 seconds, so the remaining 720 need 90, shown as 1:30. A
    // quarter done fills 2 of the bar's 8 cells.
    sim::ProgressState state{4, 16, 240.0, 960.0, 30.0};
    EXPECT_EQ(sim::ProgressBar(state, 8), "[##......] 4/16 runs   240/960 game min   1:30 left");
    EXPECT_EQ(sim::ProgressLine(state), "run 4/16 done: 240/960 game min, 1:30 left");
    // Half a game minute prints as 0 and is too little to estimate from, so the time left shows as
    // unknown.
    state.gameMinutes = 0.5;
    EXPECT_EQ(sim::ProgressLine(state), "run 4/16 done: 0/960 game min, ?:?? left");
}

TEST(PaceWorkbenchTest, SimulateRefusesBadArguments) {
    TempDir dir;
    const std::string aFile = (dir.Path() / "file").string();
    // The unnamed stream closes at the end of this statement, so the file exists before the
    // command looks at it.
    std::ofstream(aFile) << "x";
    const std::string out = (dir.Path() / "out").string();
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Each case has a single fault, so its message can't come from another check. "2x" makes sure
    // a number with trailing text is refused rather than read as 2.
    const Case cases[] = {
        {{"simulate", "--runs", "0", "--seconds", "1", "--out", out},
         "tierfall simulate: --runs: must be a whole number from 1 to 10000, got \"0\""},
        {{"simulate", "--runs", "2x", "--seconds", "1", "--out", out},
         "tierfall simulate: --runs: must be a whole number from 1 to 10000, got \"2x\""},
        {{"simulate", "--runs", "2", "--seconds", "1", "--jobs", "0", "--out", out},
         "tierfall simulate: --jobs: must be a whole number from 1 to 256, got \"0\""},
        {{"simulate", "--runs", "2", "--seconds", "inf", "--out", out},
         "tierfall simulate: --seconds: must be a number of seconds from 0 to 1000000, got "
         "\"inf\""},
        {{"simulate", "--runs", "2", "--seconds", "1", "--out", aFile},
         "tierfall simulate: --out: " + aFile + " is not a folder"},
        {{"simulate", "--runs", "2", "--seconds", "1", "--seed", "-3", "--out", out},
         "tierfall simulate: --seed: must be a whole number from 0 to 18446744073709551615, got "
         "\"-3\""},
        {{"simulate", "--runs", "2", "--seconds", "1"}, "tierfall simulate: --out is required"},
        {{"simulate", "--seconds", "1", "--out", out}, "tierfall simulate: --runs is required"},
    };
    for (const Case& c : cases) {
        std::ostringstream output;
        std::ostringstream errors;
        EXPECT_EQ(RunCommandLine(c.args, output, errors), kExitUsage) << c.err;
        EXPECT_NE(errors.str().find(c.err), std::string::npos) << errors.str();
    }
    // Refusal must come before any output is made: none of the cases may leave the folder behind.
    EXPECT_FALSE(fs::exists(out));
}

// With no bot every wave is lost (the cheats skip the guided first play), so each entry is a
// failure naming who crossed, in order.
TEST(PaceWorkbenchTest, RunReportTimelineHasEveryEndedWaveInOrder) {
    TempDir dir;
    const fs::path report = dir.Path() / "r.json";
    // The save folder lies inside this test's temporary one, so no earlier progress reaches the
    // run. The exit code is checked first because the report is read next.
    ASSERT_EQ(RunTierfall("run --seconds 150 --seed 3 --cheats --save-dir " +
                          (dir.Path() / "s").string() + " --report " + report.string()),
              0);
    const nlohmann::json json = nlohmann::json::parse(Read(report));
    const nlohmann::json& timeline = json["timeline"];
    ASSERT_GE(timeline.size(), 2u);
    // Equal counts mean that the timeline neither drops a lost wave nor lists one twice.
    EXPECT_EQ(static_cast<int>(timeline.size()), json["wavesFailed"].get<int>());
    double last = 0.0;
    for (const nlohmann::json& wave : timeline) {
        EXPECT_EQ(wave["outcome"], "failed");
        EXPECT_TRUE(wave["crossedBy"].is_string());
        EXPECT_FALSE(wave["crossedBy"].get<std::string>().empty());
        // A wave may start at the very moment the one before it ended, but not earlier; this pins
        // both the order and that waves don't overlap.
        EXPECT_GE(wave["startTime"].get<double>(), last);
        EXPECT_GT(wave["endTime"].get<double>(), wave["startTime"].get<double>());
        EXPECT_EQ(wave["boss"], false);
        last = wave["endTime"].get<double>();
    }
    EXPECT_EQ(timeline[0]["wave"], 1);
}

TEST(PaceWorkbenchTest, SimulateWritesTheSameResultsForTheSameSeeds) {
    TempDir dir;
    std::string results[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path out = dir.Path() / ("out" + std::to_string(i));
        // Two jobs let the runs finish in either order, so equal results also show that the output
        // doesn't depend on which is done first.
        ASSERT_EQ(
            RunTierfall("simulate --runs 2 --seconds 120 --jobs 2 --seed 4 --out " + out.string()),
            0);
        const std::string csv = Read(out / "waves.csv");
        const nlohmann::json summary = nlohmann::json::parse(Read(out / "summary.json"));
        EXPECT_EQ(summary["runs"], 2);
        EXPECT_EQ(summary["minutes"].size(), 2u);
        EXPECT_EQ(summary["perRun"][1]["seed"], 5);
        // A line per wave of each run's report, after the header.
        size_t waves = 0;
        for (int run = 0; run < 2; ++run) {
            const nlohmann::json report = nlohmann::json::parse(
                Read(out / "runs" / ("run-" + std::to_string(run) + ".json")));
            // Run i plays with the base seed plus i, here 4 and 5.
            EXPECT_EQ(report["seed"], 4 + run);
            waves += report["timeline"].size();
        }
        EXPECT_GT(waves, 0u);
        // Counting line breaks works as long as no field holds one itself; the extra line is the
        // header.
        EXPECT_EQ(Count(csv, "\n"), waves + 1);
        EXPECT_FALSE(fs::exists(out / "runs" / "run-0.save"));
        results[i] = csv + Read(out / "summary.json") + Read(out / "pace.svg");
    }
    EXPECT_EQ(results[0], results[1]);
}
