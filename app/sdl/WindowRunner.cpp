#include "app/sdl/WindowRunner.h"

#include <SDL.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "app/sdl/FrameStats.h"
#include "app/sdl/LibnotifyNotifier.h"
#include "app/sdl/SdlAudio.h"
#include "app/sdl/SdlInput.h"
#include "app/sdl/SdlRenderer.h"
#include "app/sdl/SpriteLibrary.h"
#include "app/sdl/TextRenderer.h"
#include "app/sdl/WindowIcon.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/camera/Camera.h"

namespace {

double MillisecondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Seconds since the kernel started this process, so a start-up figure includes loading the
// content and opening the store, which come before SDL is up; negative when /proc cannot tell.
double SecondsSinceProcessStart() {
    std::ifstream file("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces: the fields are counted after it.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return -1.0;
    }
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // After the name come the state (field 3) ... and the start time in clock ticks (field 22).
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    timespec now{};
    if (!(fields >> startTicks) || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return -1.0;
    }
    const double bootSeconds = static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
    return bootSeconds -
           static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// With stats on, when the first frame showed and when the player's input first reached the
// game (the loading screen gone), both since the process started, as one line on stderr.
class StartTimes {
public:
    void AfterFrame(const GameApp& app) {
        if (firstFrame_ < 0.0) {
            firstFrame_ = SecondsSinceProcessStart();
        }
        if (!reported_ && app.LoadingScreenGone()) {
            reported_ = true;
            std::fprintf(stderr,
                         "tierfall: first frame at %.2f s, input reaches the game at %.2f s "
                         "(since the process started)\n",
                         firstFrame_, SecondsSinceProcessStart());
        }
    }

private:
    double firstFrame_ = -1.0;
    bool reported_ = false;
};

// The runtime's draw step: the frame goes to the window once everything else has run. It
// times itself (building the picture and presenting it) and, with stats on, writes the
// figures' line over the top-left corner.
class WindowDrawStage : public engine::FrameStage {
public:
    WindowDrawStage(SDL_Renderer* sdl, app::SdlRenderer& renderer, app::TextRenderer& texts,
                    engine::Runtime& runtime, const app::FrameStats* stats)
        : sdl_(sdl), renderer_(renderer), texts_(texts), runtime_(runtime), stats_(stats) {}
    void RunStage() override {
        const Uint64 start = SDL_GetPerformanceCounter();
        renderer_.Draw(runtime_);
        if (stats_ != nullptr) {
            DrawStats();
        }
        SDL_RenderPresent(sdl_);
        drawMs_ = MillisecondsSince(start);
        overdraw_ = renderer_.Overdraw();
    }
    double Overdraw() const { return overdraw_; }
    // The last frame's drawing time (0 for a frame that drew nothing).
    double TakeDrawMs() {
        const double ms = drawMs_;
        drawMs_ = 0.0;
        return ms;
    }

private:
    void DrawStats() {
        if (stats_->Line().empty()) {
            return;
        }
        constexpr int kPixelSize = 14;
        constexpr int kMargin = 4;
        auto text = texts_.Render(sdl_, stats_->Line(), kPixelSize, true, 0,
                                  app::TextRenderer::Align::Left);
        if (text.texture == nullptr) {
            return;
        }
        SDL_Rect box{0, 0, text.width + 2 * kMargin, text.height + 2 * kMargin};
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 160);
        SDL_RenderFillRect(sdl_, &box);
        SDL_SetTextureColorMod(text.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(text.texture, 255);
        SDL_Rect at{kMargin, kMargin, text.width, text.height};
        SDL_RenderCopy(sdl_, text.texture, nullptr, &at);
    }

    SDL_Renderer* sdl_;
    app::SdlRenderer& renderer_;
    app::TextRenderer& texts_;
    engine::Runtime& runtime_;
    const app::FrameStats* stats_;
    double drawMs_ = 0.0;
    double overdraw_ = 0.0;
};

struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~SdlSession() {
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }
};

void FitScreenToWindow(SDL_Renderer* renderer) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Rect view = app::SdlRenderer::Letterbox(w, h);
    engine::Camera::SetScreenSize(view.w, view.h);
}

// Asked before starting SDL, whose display probes print their own complaints otherwise.
bool MayHaveDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = SDL_getenv(variable);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

// Without X11 or Wayland, SDL falls back to its invisible drivers and would run a window that
// nobody sees; only a driver the user asked for by name is trusted then.
bool HasRealDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return false;
    }
    const std::string name = driver;
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible = name == "offscreen" || name == "dummy" || name == "evdev";
    return !invisible || (requested != nullptr && name == requested);
}

}  // namespace

int WindowRunner::Run(const MakeApp& make, const Options& options, std::unique_ptr<GameApp>& made) {
    const double quitAfter = options.quitAfter;
    app::FrameStats stats;
    std::string error;
    if (!options.statsLog.empty() && !stats.OpenLog(options.statsLog, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    constexpr const char* kNoDisplay =
        "tierfall: no display to open the game window on (set DISPLAY, or use tierfall run or "
        "tierfall screenshot)\n";
    if (!MayHaveDisplay()) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    SdlSession session;
    app::SpriteLibrary sprites;
    app::TextRenderer texts;
    // Everything that needs no window is made meanwhile: the game (content and store), the SVGs
    // parsed and the fonts opened.
    std::future<engine::Result<std::unique_ptr<GameApp>>> making = std::async(
        std::launch::async,
        [&make, &sprites, &texts]() -> engine::Result<std::unique_ptr<GameApp>> {
            engine::Result<std::unique_ptr<GameApp>> game = make();
            RETURN_IF_FAILED(game);
            std::string problem;
            if (!sprites.LoadFolder((game.Value()->Content().directory / "sprites").string(),
                                    &problem)) {
                return engine::Fail(problem);
            }
            RETURN_IF_FAILED(texts.Open());
            return game;
        });
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tierfall: cannot open a display (%s)\n", SDL_GetError());
        return 1;
    }
    if (!HasRealDisplay()) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    session.window =
        SDL_CreateWindow("Tierfall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth,
                         kDefaultHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (session.window == nullptr) {
        std::fprintf(stderr, "tierfall: cannot open the game window (%s)\n", SDL_GetError());
        return 1;
    }
    session.renderer = SDL_CreateRenderer(session.window, -1, SDL_RENDERER_ACCELERATED);
    if (session.renderer == nullptr) {
        session.renderer = SDL_CreateRenderer(session.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (session.renderer == nullptr) {
        std::fprintf(stderr, "tierfall: cannot draw into the game window (%s)\n", SDL_GetError());
        return 1;
    }
    engine::Result<std::unique_ptr<GameApp>> ready = making.get();
    if (!ready.Ok()) {
        std::fprintf(stderr, "%s\n", ready.Error().c_str());
        return 1;
    }
    made = std::move(ready.Value());
    GameApp& app = *made;
    // The same picture as the desktop's icons; without it the game plays on, and says which file
    // to mend.
    if (auto icon = app::WindowIcon::Rasterise(app.Content().directory); icon.Ok()) {
        SDL_SetWindowIcon(session.window, icon.Value().get());
    } else {
        std::fprintf(stderr, "%s\n", icon.Error().c_str());
    }
    FitScreenToWindow(session.renderer);

    {
        app::SdlRenderer renderer(session.renderer, sprites, texts);
        app::SdlInput input(session.window, session.renderer, app.Runtime().Input());
        WindowDrawStage drawStage(session.renderer, renderer, texts, app.Runtime(),
                                  options.stats ? &stats : nullptr);
        app.Runtime().SetDrawStage(&drawStage);
        app.Runtime().SetNotifier(app::LibnotifyNotifier::Open(
            "Tierfall", app.Content().directory / "icon", app.Runtime().GetLog()));
        // The loading bar waits for every sprite to be rasterised for this window: workers
        // rasterise them (or read them from the disk cache) meanwhile, and each step uploads one.
        {
            int w = 0;
            int h = 0;
            SDL_GetRendererOutputSize(session.renderer, &w, &h);
            sprites.StartRasterising(
                static_cast<float>(app::SdlRenderer::Letterbox(w, h).w) / 10.0f,
                app::SpriteLibrary::DefaultCacheFolder());
        }
        for (const std::string& name : sprites.Catalog().Names()) {
            app.AddLoadStep([&sprites, &session, name] {
                int w = 0;
                int h = 0;
                SDL_GetRendererOutputSize(session.renderer, &w, &h);
                const float pixelsPerUnit =
                    static_cast<float>(app::SdlRenderer::Letterbox(w, h).w) / 10.0f;
                sprites.Texture(session.renderer, name, pixelsPerUnit);
            });
        }
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 last = SDL_GetPerformanceCounter();
        // Loading takes half of a 60 fps frame, so the bar and the loading screen's motion stay
        // smooth while the pictures go up.
        app.SetLoadPacer([&last, frequency] {
            return static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency < 0.008;
        });
        app.Start();

        const Uint64 start = last;
        StartTimes startTimes;
        bool soundOpen = false;
        bool running = true;
        while (running) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                input.Handle(event);
                if (event.type == SDL_QUIT) {
                    running = false;
                } else if (event.type == SDL_WINDOWEVENT &&
                           event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    FitScreenToWindow(session.renderer);
                }
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            const float delta = std::min(static_cast<float>(now - last) / frequency, 1.0f / 3.0f);
            const double frameMs = static_cast<double>(now - last) * 1000.0 / frequency;
            last = now;
            app.Step(delta);
            texts.EndFrame();
            // Opening the sound device takes a good part of a second on some systems: the
            // loading screen shows first, and only its first frame is silent.
            if (!soundOpen) {
                soundOpen = true;
                app.Runtime().Audio().SetBackend(app::SdlAudio::Open(app.Runtime().GetLog()));
            }
            if (options.stats) {
                const double stepMs = MillisecondsSince(now);
                const double drawMs = drawStage.TakeDrawMs();
                stats.Add(static_cast<double>(now - start) / frequency,
                          {frameMs, stepMs - drawMs, drawMs, drawStage.Overdraw()});
                startTimes.AfterFrame(app);
            }

            if (quitAfter > 0.0 && static_cast<double>(now - start) / frequency >= quitAfter) {
                running = false;
            }
            // Vertical sync is off: hold the frame rate the game asked for.
            const int targetFps = app.Runtime().GetPlatform().targetFrameRate;
            if (targetFps > 0) {
                const double frameSeconds = 1.0 / targetFps;
                const double spent =
                    static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
                if (spent < frameSeconds) {
                    SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000.0));
                }
            }
        }
        app.Runtime().SetDrawStage(nullptr);
        // The device closes before SDL does; the game, if it goes on, goes on silent.
        app.Runtime().Audio().SetBackend(std::make_unique<engine::SilentBackend>());
        sprites.ForgetRenderer(session.renderer);
        texts.ForgetRenderer(session.renderer);
    }
    return 0;
}
