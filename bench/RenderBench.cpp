// Drawing cost of a busy frame: 300 sprites and 50 text labels on a 540 × 960 picture through
// SDL's software renderer (the screenshot path; a window's GPU renderer is faster), and the
// draw-list build alone, which headless runs pay too.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/sdl/SdlRenderer.h"
#include "app/sdl/SpriteLibrary.h"
#include "app/sdl/TextRenderer.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Builds the scene in its constructor, so each benchmark gets its own copy outside the timed loop:
// one backdrop, 300 sprites and 50 labels under one canvas.
struct BusyScene {
    BusyScene() {
        // The dummy driver lets SDL run without a display. It is set before the text renderer
        // opens, and the 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        // A constructor has no benchmark state to report to, so a failed load ends the whole
        // process.
        if (!sprites.LoadFolder(std::string(TIERFALL_CONTENT_DIR) + "/sprites", &error) ||
            !texts.Open().Ok()) {
            std::abort();
        }
        // The screen size is static and outlives this scene, which is why the destructor sets it
        // again.
        engine::Camera::SetScreenSize(kWidth, kHeight);
        engine::SceneObject& eye = runtime.CreateObject("camera");
        eye.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
        // Starting with 10.0f keeps the division in floating point: 10 * 960 / 540 * 0.5 is about
        // 8.89, while 960 / 540 in whole numbers would give 1.
        eye.AddComponent<engine::Camera>().SetOrthographicSize(10.0f * kHeight / kWidth * 0.5f);
        runtime.CreateObject("grass")
            .AddComponent<engine::SpriteRenderer>(*sprites.Catalog().Find("board/grass"))
            .sortingLayer = -1;
        const char* names[] = {"ui/shadow", "ui/button", "ui/panel"};
        for (int i = 0; i < 300; ++i) {
            engine::SceneObject& object = runtime.CreateObject("sprite");
            // A grid of 15 columns and 20 rows: i / 15 drops the remainder on purpose, so x runs
            // from -4.5 to 4.6 and y from -8 to 7.2.
            object.GetTransform().SetLocalPosition({-4.5f + static_cast<float>(i % 15) * 0.65f,
                                                    -8.0f + static_cast<float>(i / 15) * 0.8f});
            // 37 shares no factor with 360, so all 300 sprites get different whole-degree angles;
            // sprite 10 gets 370 % 360 = 10.
            object.GetTransform().SetLocalRotation(
                engine::Quaternion::FromZDegrees(static_cast<float>(i * 37 % 360)));
            float scale = 0.3f + static_cast<float>(i % 5) * 0.1f;
            object.GetTransform().SetLocalScale({scale, scale, 1.0f});
            auto& renderer =
                object.AddComponent<engine::SpriteRenderer>(*sprites.Catalog().Find(names[i % 3]));
            // Steps of 7 against 3 pictures and 15 columns mix the orders, so sorting has work to
            // do and neighbours differ in picture.
            renderer.sortingOrder = i % 7;
        }
        auto& canvas = runtime.CreateObject("canvas").AddComponent<engine::Canvas>();
        for (int i = 0; i < 50; ++i) {
            engine::SceneObject& object = runtime.CreateObject("label", &canvas.Object());
            auto& rect = object.AddComponent<engine::RectTransform>();
            rect.SetSize({300.0f, 80.0f});
            // Three columns at x 180, 540 and 900; label 49 falls in row 16, at y 1860.
            rect.SetAnchoredPosition({180.0f + static_cast<float>(i % 3) * 360.0f,
                                      100.0f + static_cast<float>(i / 3) * 110.0f});
            auto& text = object.AddComponent<engine::Text>();
            // Each label has its own string, from "1000 K" to "2813 K", so no two share the same
            // text.
            text.text = std::to_string(1000 + i * 37) + " K";
            text.fontSize = 40.0f + static_cast<float>(i % 4) * 8.0f;
            text.shadow = true;
        }
    }
    ~BusyScene() { engine::Camera::SetScreenSize(1080, 1920); }

    engine::Runtime runtime{{.echoLog = false}};
    app::SpriteLibrary sprites;
    app::TextRenderer texts;
};

void BM_RenderSoftwareFrame(benchmark::State& state) {
    BusyScene scene;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner scope destroys this wrapper before the SDL renderer it draws through, and that
        // renderer goes before the surface holding its pixels.
        app::SdlRenderer renderer(software, scene.sprites, scene.texts);
        // The first frame rasterises every picture and string; later frames reuse them.
        renderer.Draw(scene.runtime);
        SDL_RenderFlush(software);
        for (auto _ : state) {
            renderer.Draw(scene.runtime);
            // SDL may queue draw commands, so the flush puts the pixel work inside the timed
            // iteration.
            SDL_RenderFlush(software);
        }
        state.counters["items"] = static_cast<double>(renderer.LastDrawList().Items().size());
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_RenderSoftwareFrame)->Unit(benchmark::kMillisecond);

// A whole screenshot from a cold renderer: rasterising, drawing and writing the PNG.
void BM_RenderFrameToPng(benchmark::State& state) {
    BusyScene scene;
    std::string path =
        (std::filesystem::temp_directory_path() / "tierfall_render_bench.png").string();
    for (auto _ : state) {
        std::string error;
        if (!app::RenderFrameToPng(scene.runtime, scene.sprites, scene.texts, kWidth, kHeight, path,
                                   &error)) {
            // The loop must be left after an error is reported; the cleanup below still runs, and
            // removing a file that does not exist is no error.
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_RenderFrameToPng)->Unit(benchmark::kMillisecond);

void BM_RenderDrawListBuild(benchmark::State& state) {
    BusyScene scene;
    engine::DrawList list;
    for (auto _ : state) {
        // The same list is rebuilt each time, and DoNotOptimize keeps the compiler from dropping
        // the result as unused.
        list.Build(scene.runtime);
        benchmark::DoNotOptimize(list.Items().data());
    }
}
BENCHMARK(BM_RenderDrawListBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
