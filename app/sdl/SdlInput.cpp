/*
 * Translates SDL mouse, key and window events into entries queued on the event system. Pointer
 * positions go from window units to output pixels and then to the coordinates of the letterboxed
 * view.
 */
#include "app/sdl/SdlInput.h"

#include "app/sdl/SdlRenderer.h"
#include "engine/input/EventSystem.h"

namespace app {

void SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                input_.QueuePointerDown(ToScreen(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                input_.QueuePointerUp(ToScreen(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // Moves are queued whether or not a button is held.
            input_.QueuePointerMove(ToScreen(event.motion.x, event.motion.y));
            break;
        case SDL_KEYDOWN:
            // A held key repeats; the back key counts when it goes down.
            if (event.key.repeat == 0 &&
                (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)) {
                input_.QueueBackKey();
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                input_.QueueFocus(true);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                       event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                input_.QueueFocus(false);
            }
            break;
        default:
            break;
    }
}

engine::Vector2 SdlInput::ToScreen(int x, int y) const {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &pixelWidth, &pixelHeight);
    // A window 800 units wide with 1600 pixels of output turns x = 100 into 200. A zero size skips
    // the scaling, which would divide by zero; the 64-bit product cannot overflow an int on the
    // way.
    if (windowWidth > 0 && windowHeight > 0) {
        // On a high-density screen one window unit covers several pixels.
        x = static_cast<int>(static_cast<long long>(x) * pixelWidth / windowWidth);
        y = static_cast<int>(static_cast<long long>(y) * pixelHeight / windowHeight);
    }
    // Over the bars the result lies outside the view, for example with a negative x; it is passed
    // on unclamped.
    return SdlRenderer::WindowToScreen(x, y, pixelWidth, pixelHeight);
}

}  // namespace app
