/*
 * Turns strings into white SDL textures and keeps both the fonts and the textures in maps, so a
 * repeated string costs only a lookup. Render gives an empty result until Open has started
 * SDL_ttf, and takes its font from Font, which opens it on first use. A lookup or a new entry is
 * stamped with frame_; EndFrame advances that counter and drops what has gone stale. The textures
 * stay owned here, so callers must not destroy them.
 */
#include "app/sdl/TextRenderer.h"

namespace app {

namespace {

// Frames a string may go undrawn before its texture is dropped: long enough for a view that
// blinks, short enough that a running counter keeps only a few seconds of its values.
constexpr uint64_t kKeepFrames = 120;

}  // namespace

TextRenderer::TextRenderer() = default;

TextRenderer::~TextRenderer() {
    for (auto& [key, cached] : textures_) {
        SDL_DestroyTexture(cached.rendered.texture);
    }
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : fonts_) {
        TTF_CloseFont(font);
    }
    if (opened_) {
        TTF_Quit();
    }
}

engine::Result<void> TextRenderer::Open(const FontFiles& fonts) {
    if (!opened_) {
        if (TTF_Init() != 0) {
            return engine::Fail(std::string("cannot start SDL_ttf: ") + TTF_GetError());
        }
        opened_ = true;
    }
    boldPath_ = fonts.bold;
    regularPath_ = fonts.regular;
    // Opening both weights now makes a bad font file fail here instead of showing later as empty
    // text.
    for (bool bold : {true, false}) {
        if (Font(24, bold, 0) == nullptr) {
            return engine::Fail((bold ? fonts.bold : fonts.regular) + ": " + TTF_GetError());
        }
    }
    return engine::Result<void>::Success();
}

engine::Result<void> TextRenderer::Open() {
    engine::Result<FontFiles> fonts = FontLocator::GameFonts();
    RETURN_IF_FAILED(fonts);
    return Open(fonts.Value());
}

TTF_Font* TextRenderer::Font(int pixelSize, bool bold, int outline) {
    FontKey key{pixelSize, bold, outline};
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
    if (font == nullptr) {
        return nullptr;
    }
    // The outline is a setting of the font object, hence its place in the key: outlines 0 and 2 at
    // one size need two fonts.
    TTF_SetFontOutline(font, outline);
    fonts_.emplace(key, font);
    return font;
}

TextRenderer::Rendered TextRenderer::Render(SDL_Renderer* renderer, const std::string& text,
                                            int pixelSize, bool bold, int wrapWidth, Align align,
                                            int outline) {
    if (!opened_ || text.empty() || pixelSize <= 0) {
        return {};
    }
    // Colour is not in the key, so a tint set on the returned texture is still there for the next
    // caller of the same string.
    TextKey key{renderer, text, pixelSize, bold, wrapWidth, static_cast<int>(align), outline};
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.rendered;
    }
    TTF_Font* font = Font(pixelSize, bold, outline);
    if (font == nullptr) {
        return {};
    }
    // Strings of different alignment share one font, so the alignment is set again before each
    // rendering.
    TTF_SetFontWrappedAlign(font, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
    if (surface == nullptr) {
        return {};
    }
    Rendered rendered{SDL_CreateTextureFromSurface(renderer, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (rendered.texture == nullptr) {
        return {};
    }
    SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(rendered.texture, SDL_ScaleModeLinear);
    textures_.emplace(std::move(key), Cached{rendered, frame_});
    return rendered;
}

void TextRenderer::EndFrame() {
    ++frame_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A string last used at frame 10 survives up to frame 130 and goes at 131.
        if (it->second.lastUsed + kKeepFrames < frame_) {
            SDL_DestroyTexture(it->second.rendered.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextRenderer::ForgetRenderer(SDL_Renderer* renderer) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // SDL frees a renderer's textures along with it, so entries kept past that would hold
        // dangling pointers.
        if (std::get<0>(it->first) == renderer) {
            SDL_DestroyTexture(it->second.rendered.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace app
