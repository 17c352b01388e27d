#include "app/sdl/WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/sdl/SdlAudio.h"
#include "app/sdl/SdlInput.h"
#include "app/sdl/SdlRenderer.h"
#include "app/sdl/SpriteLibrary.h"
#include "app/sdl/TextRenderer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentBackend.h"
#include "engine/camera/Camera.h"

namespace {

// The runtime's draw step: the frame goes to the window once everything else has run.
class WindowDrawStage : public engine::FrameStage {
public:
    WindowDrawStage(SDL_Renderer* sdl, app::SdlRenderer& renderer, engine::Runtime& runtime)
        : sdl_(sdl), renderer_(renderer), runtime_(runtime) {}
    void RunStage() override {
        renderer_.Draw(runtime_);
        SDL_RenderPresent(sdl_);
    }

private:
    SDL_Renderer* sdl_;
    app::SdlRenderer& renderer_;
    engine::Runtime& runtime_;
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

int WindowRunner::Run(GameApp& app, double quitAfter) {
    constexpr const char* kNoDisplay =
        "tierfall: no display to open the game window on (set DISPLAY, or use tierfall run or "
        "tierfall screenshot)\n";
    if (!MayHaveDisplay()) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tierfall: cannot open a display (%s)\n", SDL_GetError());
        return 1;
    }
    SdlSession session;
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
    FitScreenToWindow(session.renderer);

    std::string error;
    app::SpriteLibrary sprites;
    app::TextRenderer texts;
    if (!sprites.LoadFolder((app.Content().directory / "sprites").string(), &error) ||
        !texts.Open(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    {
        app::SdlRenderer renderer(session.renderer, sprites, texts);
        app::SdlInput input(session.window, session.renderer, app.Runtime().Input());
        WindowDrawStage drawStage(session.renderer, renderer, app.Runtime());
        app.Runtime().SetDrawStage(&drawStage);
        app.Runtime().Audio().SetBackend(app::SdlAudio::Open(app.Runtime().GetLog()));
        // The loading bar waits for every sprite to be rasterised for this window.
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
        app.Start();

        const Uint64 frequency = SDL_GetPerformanceFrequency();
        Uint64 last = SDL_GetPerformanceCounter();
        const Uint64 start = last;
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
            last = now;
            app.Step(delta);
            texts.EndFrame();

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
