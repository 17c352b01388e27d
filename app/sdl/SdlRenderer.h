// Draws the runtime's frame through one SDL_Renderer: the draw list (sprites with colour, alpha,
// flips and rotation about their pivot; UI images with slicing and fill; texts with shadow and
// outline), with the portrait view letterboxed into the output. The app's draw stage drives it
// every frame; screenshots drive it on a software renderer.
//
// Usage:
//     app::SpriteLibrary sprites;   sprites.LoadFolder(contentDir + "/sprites", &error);
//     app::TextRenderer texts;      texts.Open(&error);
//     app::SdlRenderer renderer(sdlRenderer, sprites, texts);
//     // at start and on every resize: the game's screen is the letterboxed view
//     SDL_Rect view = app::SdlRenderer::Letterbox(windowW, windowH);
//     engine::Camera::SetScreenSize(view.w, view.h);
//     // each frame (from the runtime's draw stage), then SDL_RenderPresent(sdlRenderer):
//     renderer.Draw(runtime);
//     // mouse input: window pixels to the engine's screen space (bottom-left origin)
//     engine::Vector2 screen = app::SdlRenderer::WindowToScreen(mouseX, mouseY, windowW, windowH);
//     // headless: RenderFrameToPng(runtime, sprites, texts, 540, 960, "shot.png", &error);
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/DrawList.h"

namespace engine {
class Runtime;
class Camera;
}  // namespace engine

namespace app {

class SpriteLibrary;
class TextRenderer;

class SdlRenderer {
public:
    // The portrait shape of the game's view (the reference resolution, 1080 × 1920).
    static constexpr int kAspectWidth = 9;
    static constexpr int kAspectHeight = 16;
    // What shows around the letterboxed view.
    static constexpr engine::Color kBarColor{0.118f, 0.141f, 0.2f, 1.0f};

    SdlRenderer(SDL_Renderer* renderer, SpriteLibrary& sprites, TextRenderer& texts);
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;
    // Hands the textures made for this renderer back.
    ~SdlRenderer();

    // Draws the frame as the main camera sees it into the whole output of the renderer; without
    // a camera only the bars are drawn. Does not present.
    void Draw(engine::Runtime& runtime);
    // The draw list of the last frame.
    const engine::DrawList& LastDrawList() const { return drawList_; }
    // Overdraw of the last frame: the pixels its pictures and texts covered (the backdrop or the
    // background counting once) over the pixels of the view; 0 before a frame with a camera.
    double Overdraw() const { return viewPixels_ > 0.0 ? pixelsDrawn_ / viewPixels_ : 0.0; }
    // How many times the still background was drawn into its picture (tests of when it is kept).
    int BackdropDraws() const { return backdropDraws_; }

    // The largest centred 9:16 rectangle of an output of that size.
    static SDL_Rect Letterbox(int outputWidth, int outputHeight);
    // A window pixel (top-left origin) as a point of the engine's screen: pixels of the
    // letterboxed view from its bottom-left corner (outside the view it lies beyond 0..size).
    static engine::Vector2 WindowToScreen(int x, int y, int windowWidth, int windowHeight);

private:
    struct View;
    void DrawItem(const engine::DrawItem& item, const View& view);
    // The item without its mask's clip.
    void DrawWhole(const engine::DrawItem& item, const View& view);
    void DrawPicture(const engine::DrawItem& item, const View& view);
    void DrawSliced(const engine::DrawItem& item, const View& view, SDL_Texture* texture);
    void DrawRadial(const engine::DrawItem& item, const View& view, SDL_Texture* texture);
    void DrawText(const engine::DrawItem& item, const View& view);
    void FillRect(const SDL_Rect& rect, engine::Color color);
    // Draws the still pictures at the back of the list (and the camera's background under them)
    // into the backdrop texture when they or the view changed since it was drawn; how many
    // items it holds, or 0 when the renderer cannot draw into textures.
    size_t PrepareBackdrop(const View& view, engine::Color background);
    // A line about the saved progress (not being saved, restored from a copy), on a dark band
    // across the top of the view above everything the game draws.
    void DrawNotice(std::string_view notice, const SDL_Rect& view);

    SDL_Renderer* renderer_;
    SpriteLibrary& sprites_;
    TextRenderer& texts_;
    std::string notice_;
    engine::DrawList drawList_;
    // The still pictures of the last frames, drawn once at the view's size.
    SDL_Texture* backdrop_ = nullptr;
    uint64_t backdropKey_ = 0;
    int backdropDraws_ = 0;
    double pixelsDrawn_ = 0.0;
    double viewPixels_ = 0.0;
};

// Renders the runtime's present frame with SDL's software renderer into a width × height surface
// and writes it as a PNG; works with the dummy video driver and no display. False with one line
// in error on failure.
bool RenderFrameToPng(engine::Runtime& runtime, SpriteLibrary& sprites, TextRenderer& texts,
                      int width, int height, const std::string& path, std::string* error);

}  // namespace app
