#include "app/Commands.h"

#include <SDL.h>

#include <cstdio>
#include <optional>

#include "app/GameApp.h"
#include "app/HeadlessRunner.h"
#include "app/RunReport.h"
#include "app/bot/PlayBot.h"
#include "app/cli/BalanceCommand.h"
#include "app/sdl/SdlRenderer.h"
#include "app/sdl/SpriteLibrary.h"
#include "app/sdl/TextRenderer.h"
#include "app/sdl/WindowRunner.h"
#include "engine/camera/Camera.h"

namespace {

GameApp::Config ConfigFrom(const CommandLine& line) {
    GameApp::Config config;
    config.contentDir = line.contentDir.empty() ? GameApp::DefaultContentDir()
                                                : std::filesystem::path(line.contentDir);
    config.saveDir = line.saveDir;
    config.seed = line.seed;
    config.cheats = line.cheats;
    config.openView = line.openView;
    return config;
}

int Fail(const std::string& error) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
}

// A run whose changes could not all be saved has failed, however it played. The last attempt is
// made here; the store names what is lost when it closes.
int ExitCodeAfterSaving(GameApp& app, int code) {
    return app.Runtime().Prefs().SaveNow() ? code : 1;
}

}  // namespace

int RunCommand(const CommandLine& line) {
    if (line.command == "balance") {
        return RunBalanceCommand(line.rest, GameApp::DefaultContentDir().string());
    }
    if (line.command == "run") {
        return RunHeadless(line);
    }
    if (line.command == "screenshot") {
        return RunScreenshot(line);
    }
    return RunPlay(line);
}

int RunHeadless(const CommandLine& line) {
    if (!line.hasSeconds) {
        return Fail("tierfall run: --seconds is required (try tierfall run --help)");
    }
    std::string error;
    std::unique_ptr<GameApp> app = GameApp::Create(ConfigFrom(line), error);
    if (!app) {
        return Fail(error);
    }
    std::optional<PlayBot> bot;
    if (line.bot) {
        bot.emplace(app->Runtime());
    }
    HeadlessRunner runner(*app, bot ? &*bot : nullptr);
    if (line.clock) {
        runner.StartWallClockAt(*line.clock);
    }
    app->Start();
    runner.Run(line.seconds);
    RunReport report = RunReport::Collect(app->Runtime(), line.seed, app->GameSceneStarted());
    if (!line.reportPath.empty() && !report.Write(line.reportPath, &error)) {
        return Fail(error);
    }
    std::printf("ran %lld frames, %.2f game seconds\n", static_cast<long long>(report.frames),
                report.gameSeconds);
    return ExitCodeAfterSaving(*app, 0);
}

int RunPlay(const CommandLine& line) {
    std::string error;
    std::unique_ptr<GameApp> app = GameApp::Create(ConfigFrom(line), error);
    if (!app) {
        return Fail(error);
    }
    const WindowRunner::Options options{line.quitAfter, line.stats, line.statsLog};
    return ExitCodeAfterSaving(*app, WindowRunner::Run(*app, options));
}

int RunScreenshot(const CommandLine& line) {
    if (!line.hasSeconds || line.outPath.empty()) {
        return Fail("tierfall screenshot: --seconds and --out are required (try --help)");
    }
    // Software rendering into a surface needs no display.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return Fail(std::string("tierfall screenshot: cannot start SDL (") + SDL_GetError() + ")");
    }
    constexpr int kWidth = 540;
    constexpr int kHeight = 960;
    engine::Camera::SetScreenSize(kWidth, kHeight);
    std::string error;
    int code = 0;
    {
        std::unique_ptr<GameApp> app = GameApp::Create(ConfigFrom(line), error);
        app::SpriteLibrary sprites;
        app::TextRenderer texts;
        if (!app || !sprites.LoadFolder((app->Content().directory / "sprites").string(), &error) ||
            !texts.Open(&error)) {
            code = Fail(error);
        } else {
            std::optional<PlayBot> bot;
            if (line.bot) {
                bot.emplace(app->Runtime());
            }
            HeadlessRunner runner(*app, bot ? &*bot : nullptr);
            if (line.clock) {
                runner.StartWallClockAt(*line.clock);
            }
            app->Start();
            runner.Run(line.seconds);
            if (!app::RenderFrameToPng(app->Runtime(), sprites, texts, kWidth, kHeight,
                                       line.outPath, &error)) {
                code = Fail(error);
            } else {
                std::printf("wrote %s\n", line.outPath.c_str());
            }
        }
    }
    SDL_Quit();
    return code;
}
