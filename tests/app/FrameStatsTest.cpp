/*
 * Feeds made-up frames to app::FrameStats and checks the line it shows and the log it writes. The
 * test supplies the times itself, so the results depend on no real clock. The log must be opened
 * before the frames are added, and it is read back only after the object is gone.
 */
#include "app/sdl/FrameStats.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

// Two seconds at 60 frames a second, the second slower: the shown line is the last half
// second's averages, and the log holds one row per second after its header.
TEST(FrameStatsTest, ShowsEachHalfSecondAndLogsEachSecond) {
    TempDir dir;
    const std::string path = (dir.Path() / "stats.csv").string();
    std::string error;
    {
        // The block ends the object's life before the file is read below, so the log is finished
        // by then.
        app::FrameStats stats;
        ASSERT_TRUE(stats.OpenLog(path, &error)) << error;
        EXPECT_EQ(stats.Line(), "");
        for (int frame = 1; frame <= 120; ++frame) {
            const bool slow = frame > 60;
            // The first value is the time in seconds; then come the frame, logic and draw times in
            // milliseconds and the overdraw.
            stats.Add(frame / 60.0,
                      {1000.0 / 60.0, slow ? 2.0 : 0.5, slow ? 6.0 : 3.0, slow ? 3.5 : 1.25});
            // Frame 30 is at 0.5 seconds, when the first line appears. Its overdraw of 1.25 shows
            // as 1.2, while the log keeps both decimals.
            if (frame == 30) {
                EXPECT_EQ(stats.Line(),
                          "60 fps  frame 16.7 ms  logic 0.50 ms  draw 3.0 ms  overdraw 1.2x");
            }
        }
        EXPECT_EQ(stats.Line(), "60 fps  frame 16.7 ms  logic 2.00 ms  draw 6.0 ms  overdraw 3.5x");
    }
    std::ifstream log(path);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str(),
              "seconds,fps,frame_ms,logic_ms,draw_ms,overdraw\n"
              "1.0,60.0,16.667,0.500,3.000,1.25\n"
              "2.0,60.0,16.667,2.000,6.000,3.50\n");
}

TEST(FrameStatsTest, ALogThatCannotBeWrittenIsRefusedWithOneLine) {
    TempDir dir;
    app::FrameStats stats;
    std::string error;
    // The folder "missing" is never created, so the file cannot be opened.
    EXPECT_FALSE(stats.OpenLog((dir.Path() / "missing" / "stats.csv").string(), &error));
    EXPECT_NE(error.find("cannot write the stats log"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
