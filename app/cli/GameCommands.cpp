/*
 * Turns parsed options into a running game and the result into an exit code. Declare ties the
 * options to a command's own fields and Run reads them, so parsing has to come first. CreateApp
 * builds the game from GameOptions for all three commands. The two headless ones then give a
 * HeadlessRunner an optional bot and a starting clock before Start and Run. In those two, a
 * failure ends as one line on err and kExitFailed, while play takes its code from WindowRunner.
 * Play and run finish by saving the preferences, and a failed save overrides their exit code.
 */
#include "app/cli/GameCommands.h"

#include <SDL.h>

#include <CLI/CLI.hpp>
#include <iomanip>
#include <optional>
#include <ostream>

#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/RunReport.h"
#include "app/WaveTimeline.h"
#include "app/bot/PlayBot.h"
#include "app/cli/BossParade.h"
#include "app/cli/EffectShot.h"
#include "app/cli/TierStrip.h"
#include "app/sdl/SdlRenderer.h"
#include "app/sdl/SpriteLibrary.h"
#include "app/sdl/TextRenderer.h"
#include "app/sdl/WindowRunner.h"
#include "engine/camera/Camera.h"

namespace {

// Hands back the exit code so that a caller can return it at once or, as the screenshot does,
// store it and still reach its clean-up.
int Fail(std::ostream& err, const std::string& line) {
    err << line << '\n';
    return kExitFailed;
}

// A failed configuration, such as content that is not found, is passed on before GameApp::Create
// is called. Callers must test Ok() before they take Value().
engine::Result<std::unique_ptr<GameApp>> CreateApp(const GameOptions& game) {
    engine::Result<GameApp::Config> config = game.Config();
    RETURN_IF_FAILED(config);
    return GameApp::Create(config.Value());
}

// Stricter than ParseSeconds, which accepts 0: "0" parses and is refused here, "0.5" passes. The
// upper limit still comes from ParseSeconds.
engine::Result<void> CheckQuitAfter(const std::string& text) {
    engine::Result<double> seconds = options::ParseSeconds(text);
    RETURN_IF_FAILED(seconds);
    if (seconds.Value() <= 0.0) {
        return engine::Fail("must be more than 0 seconds, got \"" + text + "\"");
    }
    return engine::Result<void>::Success();
}

// A run whose changes could not all be saved has failed, however it played. The last attempt is
// made here; the store names what is lost when it closes.
int ExitCodeAfterSaving(GameApp& app, int code) {
    return app.Runtime().Prefs().SaveNow() ? code : kExitFailed;
}

}  // namespace

std::string PlayCommand::Summary() const {
    return "open the game window (the default)";
}

void PlayCommand::Declare(CLI::App& command) {
    command.footer("Mouse button = finger, Escape = back.");
    game_.Declare(command);
    command
        .add_option("--quit-after", window_.quitAfter,
                    "close the window by itself after that many real seconds (automated checks)")
        ->type_name("SECONDS")
        ->check(options::Check(CheckQuitAfter));
    command.add_flag("--stats", window_.stats,
                     "show fps and the frame, logic and draw milliseconds in the corner, and say "
                     "when the first frame showed and when the game took input");
    options::OutputFile(command, "--stats-log", window_.statsLog,
                        "also append each second's averages to this CSV file (implies --stats)");
}

int PlayCommand::Run(std::ostream&, std::ostream&) {
    // A copy, so the parsed options stay as they were given. A log path alone, without --stats,
    // switches the stats on in it.
    WindowRunner::Options window = window_;
    window.stats = window.stats || !window.statsLog.empty();
    // Declared out here so that the game outlives the window run and can still be saved. It is
    // null when no game was handed over, and then the runner's code is returned as it is.
    std::unique_ptr<GameApp> app;
    const int code = WindowRunner::Run([this] { return CreateApp(game_); }, window, app);
    return app != nullptr ? ExitCodeAfterSaving(*app, code) : code;
}

std::string RunCommand::Summary() const {
    return "run the game headless at a fixed 1/60 s step and write a JSON report of the run";
}

void RunCommand::Declare(CLI::App& command) {
    options::Seconds(command, seconds_, "real seconds to run (up to 1000000)");
    options::OutputFile(command, "--report", reportPath_, "write the report of the run here");
    options::Bot(command, bot_);
    options::Clock(command, clock_);
    game_.Declare(command);
    command.add_flag("--progress", progress_)->group("");
}

int RunCommand::Run(std::ostream& out, std::ostream& err) {
    engine::Result<std::unique_ptr<GameApp>> created = CreateApp(game_);
    if (!created.Ok()) {
        return Fail(err, created.Error());
    }
    GameApp& app = *created.Value();
    // The runner gets a plain pointer to the bot, or null without --bot. The bot is declared
    // before the runner so that it is destroyed after it.
    std::optional<PlayBot> bot;
    if (bot_) {
        bot.emplace(app.Runtime());
    }
    HeadlessRunner runner(app, bot ? &*bot : nullptr);
    if (clock_) {
        runner.StartWallClockAt(*clock_);
    }
    WaveTimeline timeline;
    double nextProgress = 60.0;
    // Must be set before Run, or the timeline would miss the first frames. It holds timeline and
    // nextProgress by reference, so no frame may run once they are gone.
    runner.SetAfterFrame([&] {
        timeline.Observe(app.Runtime());
        const double played = app.Runtime().GetTime().ScaledTime();
        // At most one line a frame. If a frame reached 125 with nextProgress at 60, it would print
        // and move to 120, the next frame would print again and move to 180. The time is game
        // time, and endl flushes, so a reading process sees the line at once.
        if (progress_ && played >= nextProgress) {
            out << "progress " << played << std::endl;
            nextProgress += 60.0;
        }
    });
    app.Start();
    runner.Run(seconds_);
    RunReport report = RunReport::Collect(app.Runtime(), game_.seed, app.GameSceneStarted());
    // Collect is not given the timeline, so the waves are added by hand, before Write is called.
    report.timeline = timeline.Waves();
    if (!reportPath_.empty()) {
        if (engine::Result<void> written = report.Write(reportPath_); !written.Ok()) {
            return Fail(err, written.Error());
        }
    }
    // Fixed form with two decimals prints 1000000 as 1000000.00, where the stream's default form
    // would give 1e+06.
    out << "ran " << report.frames << " frames, " << std::fixed << std::setprecision(2)
        << report.gameSeconds << " game seconds\n";
    return ExitCodeAfterSaving(app, kExitDone);
}

std::string ScreenshotCommand::Summary() const {
    return "run the game headless and render its last frame to PNG, without a display";
}

void ScreenshotCommand::Declare(CLI::App& command) {
    options::Seconds(command, seconds_, "real seconds to run before the frame (up to 1000000)");
    options::OutputFile(command, "--out", outPath_, "the PNG file to write")->required();
    options::Bot(command, bot_);
    options::Clock(command, clock_);
    // The range starts at 1, so a tierStrip_ of 0 in Run can only mean that the option was not
    // given.
    command
        .add_option("--tier-strip", tierStrip_,
                    "draw towers of tiers 1..N side by side instead of the game (1 to 60)")
        ->check(CLI::Range(1, 60));
    command
        .add_option("--at-effect", atEffect_,
                    "after the run, play on until a merge, bin, box or coins effect is at its "
                    "height and draw that frame")
        ->check(CLI::IsMember({"merge", "bin", "box", "coins"}));
    command.add_flag("--boss-parade", bossParade_,
                     "put the four bosses and a basic enemy on the road, each hit once, the Cop "
                     "flashing its shield");
    game_.Declare(command);
}

int ScreenshotCommand::Run(std::ostream& out, std::ostream& err) {
    // Software rendering into a surface needs no display.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    // SDL reads the driver's name from the environment when video starts, so the variable has to
    // be set before this call.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return Fail(err,
                    std::string("tierfall screenshot: cannot start SDL (") + SDL_GetError() + ")");
    }
    constexpr int kWidth = 540;
    constexpr int kHeight = 960;
    // Set before the game is created, and with the same two numbers that RenderFrameToPng gets, so
    // the camera and the picture agree on the size.
    engine::Camera::SetScreenSize(kWidth, kHeight);
    int code = kExitDone;
    {
        // The block ends before SDL_Quit, so the sprites, the texts and the game are destroyed
        // while SDL is still up. For the same reason failures in here set code instead of
        // returning.
        engine::Result<std::unique_ptr<GameApp>> created = CreateApp(game_);
        app::SpriteLibrary sprites;
        app::TextRenderer texts;
        std::string error;
        // Each condition does a step and tests it, and the first failure skips the rest. The order
        // matters: the sprite folder is taken from the created game's content.
        if (!created.Ok()) {
            code = Fail(err, created.Error());
        } else if (!sprites.LoadFolder((created.Value()->Content().directory / "sprites").string(),
                                       &error)) {
            code = Fail(err, error);
        } else if (engine::Result<void> opened = texts.Open(); !opened.Ok()) {
            code = Fail(err, opened.Error());
        } else {
            GameApp& app = *created.Value();
            std::optional<PlayBot> bot;
            if (bot_) {
                bot.emplace(app.Runtime());
            }
            HeadlessRunner runner(app, bot ? &*bot : nullptr);
            if (clock_) {
                runner.StartWallClockAt(*clock_);
            }
            app.Start();
            runner.Run(seconds_);
            // Goes on with the same runner from where the run stopped. Without --at-effect nothing
            // is waited for, and when the effect does not come no PNG is written.
            if (!atEffect_.empty() && !app::PlayUntilEffect(app, runner, atEffect_)) {
                code = Fail(err, "tierfall screenshot: no " + atEffect_ + " effect came within " +
                                     std::to_string(app::kEffectWaitSeconds) + " s of play");
            } else {
                if (bossParade_) {
                    app::ShowBossParade(app);
                }
                if (tierStrip_ > 0) {
                    app::ShowTierStrip(app, tierStrip_);
                }
                if (!app::RenderFrameToPng(app.Runtime(), sprites, texts, kWidth, kHeight, outPath_,
                                           &error)) {
                    code = Fail(err, error);
                } else {
                    out << "wrote " << outPath_ << '\n';
                }
            }
        }
    }
    SDL_Quit();
    return code;
}
