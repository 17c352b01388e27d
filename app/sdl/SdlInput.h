// Turns the window's SDL events into the runtime's input: the left mouse button is the finger
// (touches arrive as the same mouse events), Escape and the Android back key are the back key,
// and window focus (lost also when minimised) is the app's focus. The window loop hands it every
// event it polls; the runtime dispatches what it queued at the start of the next frame.
#pragma once

#include <SDL.h>

#include "engine/math/Vector.h"

namespace engine {
class EventSystem;
}

namespace app {

class SdlInput {
public:
    // The window gives mouse positions in its own units, the renderer the pixels drawn; both
    // are asked on every event, so resizes and high-density screens need no notice.
    SdlInput(SDL_Window* window, SDL_Renderer* renderer, engine::EventSystem& input)
        : window_(window), renderer_(renderer), input_(input) {}

    // Queues what the event means for the game; other events are left alone.
    void Handle(const SDL_Event& event);

private:
    engine::Vector2 ToScreen(int x, int y) const;

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    engine::EventSystem& input_;
};

}  // namespace app
