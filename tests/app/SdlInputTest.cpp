/*
 * Feeds hand-built SDL events to the input translator and checks what the engine's event system
 * reports a frame later. The fixture owns the engine runtime, a hidden window and its renderer; a
 * test opens these at a chosen size, passes events to the translator, steps one frame and then
 * reads pointer, back key or focus state. Events go straight to the translator, so SDL's own queue
 * plays no part.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>

#include "app/sdl/SdlInput.h"
#include "engine/core/Runtime.h"
#include "engine/input/EventSystem.h"

namespace {

// A window of the dummy video driver (no display needed) with a software renderer, so the
// translator reads real window and output sizes.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hint must come before the video subsystem starts, since SDL picks its driver then.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        // A failed or skipped Open leaves null pointers here. The renderer goes before its window,
        // and both before the video subsystem quits.
        if (renderer_ != nullptr) {
            SDL_DestroyRenderer(renderer_);
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Call once per test: a second call would overwrite the pointers TearDown destroys. The checks
    // are EXPECT because ASSERT cannot be used in a function that returns a value.
    app::SdlInput& Open(int width, int height) {
        window_ = SDL_CreateWindow("input", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        EXPECT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        EXPECT_NE(renderer_, nullptr) << SDL_GetError();
        input_.emplace(window_, renderer_, runtime_.Input());
        return *input_;
    }

    static SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        return event;
    }
    static SDL_Event Motion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }
    static SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.repeat = repeat;
        return event;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    }

    void Frame() { runtime_.Step(1.0f / 60.0f); }

    engine::Runtime runtime_{{.echoLog = false}};
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Declared after runtime_, so it is destroyed before the event system it was given.
    std::optional<app::SdlInput> input_;
};

}  // namespace

TEST_F(SdlInputTest, TheLeftButtonIsTheFingerInEngineScreenSpace) {
    // 740 × 960: the 540 × 960 view is letterboxed with 100-pixel bars left and right.
    app::SdlInput& input = Open(740, 960);
    const engine::EventSystem& events = runtime_.Input();
    input.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 300, 300));
    Frame();
    EXPECT_FALSE(events.PointerHeld()) << "only the left button is the finger";

    input.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 0));
    Frame();
    EXPECT_TRUE(events.PointerHeld());
    // The bar is (740 - 540) / 2 = 100 wide, so x = 100 - 100 + 0.5 and y = 960 - 0 - 0.5: pixel
    // centres, with y flipped.
    EXPECT_EQ(events.PointerPosition(), (engine::Vector2{0.5f, 959.5f}))
        << "the view's top-left pixel, from the bottom-left corner";
    input.Handle(Motion(639, 959));
    Frame();
    EXPECT_EQ(events.PointerPosition(), (engine::Vector2{539.5f, 0.5f}));
    // The release carries its own position, with no motion before it: 370 - 100 + 0.5 = 270.5 and
    // 960 - 480 - 0.5 = 479.5.
    input.Handle(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 370, 480));
    Frame();
    EXPECT_FALSE(events.PointerHeld());
    EXPECT_EQ(events.PointerPosition(), (engine::Vector2{270.5f, 479.5f}));
}

TEST_F(SdlInputTest, EscapeIsTheBackKeyAndWindowFocusIsTheAppsFocus) {
    app::SdlInput& input = Open(540, 960);
    const engine::EventSystem& events = runtime_.Input();
    input.Handle(Key(SDLK_ESCAPE, 1));
    input.Handle(Key(SDLK_SPACE));
    Frame();
    EXPECT_FALSE(events.BackKeyDown()) << "a held key's repeats and other keys are not it";
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        input.Handle(Key(key));
        Frame();
        EXPECT_TRUE(events.BackKeyDown());
        // A frame without a new event must clear the key, though no key-up was sent.
        Frame();
        EXPECT_FALSE(events.BackKeyDown());
    }

    // Order matters, as focus carries over between rows: restoring a minimized window leaves it
    // unfocused until focus is gained.
    const struct {
        Uint8 event;
        bool focused;
    } windowEvents[] = {{SDL_WINDOWEVENT_FOCUS_LOST, false},
                        {SDL_WINDOWEVENT_FOCUS_GAINED, true},
                        {SDL_WINDOWEVENT_MINIMIZED, false},
                        {SDL_WINDOWEVENT_RESTORED, false},
                        {SDL_WINDOWEVENT_FOCUS_GAINED, true}};
    for (const auto& w : windowEvents) {
        input.Handle(Window(w.event));
        Frame();
        EXPECT_EQ(events.HasFocus(), w.focused) << "window event " << int(w.event);
    }
}
