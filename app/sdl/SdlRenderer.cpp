/*
 * Draws the runtime's frame onto an SDL renderer: a letterboxed view between bars, filled from a
 * draw list and seen through the main camera. The leading run of still items is painted into a
 * backdrop texture, which is copied frame after frame until its key or size changes; the other
 * items are drawn one by one. An item is clipped to its mask, then goes to the text path or the
 * picture path, which chooses between a plain copy, nine slices and triangles. Positions stay in
 * world units with y up until a View turns them into pixels. RenderFrameToPng runs the same
 * drawing on a software renderer and saves the picture.
 */
#include "app/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/sdl/PngWriter.h"
#include "app/sdl/SpriteLibrary.h"
#include "app/sdl/TextRenderer.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
// The dark outline tone of the art, used for text shadows and outlines.
constexpr SDL_Color kInk{0x1E, 0x24, 0x33, 255};

// Clamps before the cast, which could not hold a larger value: 1.2 gives 255, and 0.5 rounds to
// 128.
Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(engine::Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// The tint stays on the texture until the next one is set, so code that draws a texture again must
// set its own tint first.
void Tint(SDL_Texture* texture, SDL_Color color) {
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
}

// Font sizes are rounded to steps of about a sixteenth so that a label whose scale animates
// reuses a few renderings, drawn scaled to the exact size.
int FontStep(float pixelSize) {
    // Small sizes go to the nearest whole pixel, and the lower bound keeps a tiny label from
    // asking for size 0.
    if (pixelSize <= 16.0f) {
        return std::max(1, static_cast<int>(std::lround(pixelSize)));
    }
    // The step is a sixteenth of the power of two at or below the size. At 101 pixels that is 64 /
    // 16 = 4, so 101 / 4 rounds to 25 and the font size is 100; the caller makes up the difference
    // by scaling.
    float step = std::exp2(std::floor(std::log2(pixelSize)) - 4.0f);
    return static_cast<int>(std::lround(std::round(pixelSize / step) * step));
}

}  // namespace

// How world units map onto the output: the letterboxed rectangle shows the camera's view.
struct SdlRenderer::View {
    SDL_Rect rect;
    // The world point that appears at the middle of rect.
    engine::Vector2 eye;
    float pixelsPerUnit;

    // In a 400x800 view at the origin, with the eye at (0, 0) and 80 pixels per unit, the world
    // point (1, 2) lands on (280, 240): y is subtracted because pixels count downwards.
    SDL_FPoint ToPixels(engine::Vector2 world) const {
        return {static_cast<float>(rect.x) + static_cast<float>(rect.w) * 0.5f +
                    (world.x - eye.x) * pixelsPerUnit,
                static_cast<float>(rect.y) + static_cast<float>(rect.h) * 0.5f -
                    (world.y - eye.y) * pixelsPerUnit};
    }
};

namespace {

// The unrotated on-screen rectangle of an item, and its pivot relative to that rectangle's
// top-left corner, as SDL_RenderCopyEx wants them.
struct Placement {
    SDL_FRect rect;
    SDL_FPoint center;
    double angle;
};

template <class View>
Placement Place(const engine::DrawItem& item, const View& view) {
    SDL_FPoint pivot = view.ToPixels(item.position.XY());
    float w = item.size.x * view.pixelsPerUnit;
    float h = item.size.y * view.pixelsPerUnit;
    // The item's pivot is a fraction from the bottom-left, SDL's centre a distance from the
    // top-left. Pivot (0.5, 0) on an item of 100x40 pixels gives (50, 40), the middle of its
    // bottom edge.
    SDL_FPoint center{item.pivot.x * w, (1.0f - item.pivot.y) * h};
    // The world turns counter-clockwise with y up; SDL turns clockwise with y down.
    return {{pivot.x - center.x, pivot.y - center.y, w, h}, center, -item.rotation};
}

// The plain copy skips the software renderer's turning path, which costs a temporary surface
// per copy even at no angle.
void Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
          const SDL_FRect& target, double angle, SDL_FPoint center, SDL_RendererFlip flip) {
    if (angle == 0.0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer, texture, source, &target);
    } else {
        SDL_RenderCopyExF(renderer, texture, source, &target, angle, &center, flip);
    }
}

SDL_RendererFlip Flips(const engine::DrawItem& item) {
    int flip = SDL_FLIP_NONE;
    if (item.flipX) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (item.flipY) {
        flip |= SDL_FLIP_VERTICAL;
    }
    return static_cast<SDL_RendererFlip>(flip);
}

// A point of the item's rectangle given as 0..1 from its bottom-left, on screen.
template <class View>
SDL_FPoint UnitToPixels(const engine::DrawItem& item, const View& view, engine::Vector2 unit) {
    // The offset is taken from the pivot and scaled before it is turned, so the pivot itself stays
    // at the item's position. A 2x1 item with a central pivot, turned by 90 degrees, has its right
    // middle (1, 0.5) one unit above the position.
    float x = (unit.x - item.pivot.x) * item.size.x;
    float y = (unit.y - item.pivot.y) * item.size.y;
    float radians = item.rotation * kDegreesToRadians;
    float c = std::cos(radians);
    float s = std::sin(radians);
    engine::Vector2 world{item.position.x + x * c - y * s, item.position.y + x * s + y * c};
    return view.ToPixels(world);
}

// The outline of the filled part of a radial fill, clockwise from the top, as unit points; the
// first point is the centre, so the points form a fan.
std::vector<engine::Vector2> RadialFan(float amount) {
    std::vector<engine::Vector2> points{{0.5f, 0.5f}, {0.5f, 1.0f}};
    // Follows a ray from the centre at this clockwise angle until its longer component reaches
    // 0.5, which is the edge of the unit square: 45 degrees gives the corner (1, 1), 90 degrees
    // gives (1, 0.5).
    auto boundary = [](float degrees) {
        float r = degrees * kDegreesToRadians;
        engine::Vector2 d{std::sin(r), std::cos(r)};
        float reach = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
        return engine::Vector2{0.5f + d.x * reach, 0.5f + d.y * reach};
    };
    float end = amount * 360.0f;
    // A corner the fill has passed needs its own point, or the outline would cut straight across
    // it. An amount of 0.5 ends at 180 degrees, so the points after the top are (1, 1), (1, 0) and
    // (0.5, 0).
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        if (corner < end) {
            points.push_back(boundary(corner));
        }
    }
    points.push_back(boundary(end));
    return points;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SpriteLibrary& sprites, TextRenderer& texts)
    : renderer_(renderer), sprites_(sprites), texts_(texts) {}

// Must run while the SDL renderer still exists: SDL frees a renderer's textures along with it, and
// the backdrop would then be destroyed twice. The two libraries outlive this object and are told
// to forget the renderer.
SdlRenderer::~SdlRenderer() {
    if (backdrop_ != nullptr) {
        SDL_DestroyTexture(backdrop_);
    }
    sprites_.ForgetRenderer(renderer_);
    texts_.ForgetRenderer(renderer_);
}

// Finds the largest centred rectangle of the fixed aspect, trying the full width first and the
// full height if that is too tall. With an aspect of 9:16, an output of 1920x1080 would need a
// height of 3413, so the view becomes 607x1080 at x = 656. Sizes are raised to at least one pixel,
// so an output of zero size still gives a view that can be divided by.
SDL_Rect SdlRenderer::Letterbox(int outputWidth, int outputHeight) {
    outputWidth = std::max(outputWidth, 1);
    outputHeight = std::max(outputHeight, 1);
    int width = outputWidth;
    int height = outputWidth * kAspectHeight / kAspectWidth;
    if (height > outputHeight) {
        height = outputHeight;
        width = std::max(1, outputHeight * kAspectWidth / kAspectHeight);
    }
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, std::max(height, 1)};
}

// Moves the origin to the view's bottom-left corner and turns y upwards. In a view at (10, 20)
// that is 100 high, the window pixel (10, 119) becomes (0.5, 0.5) and (10, 20) becomes (0.5,
// 99.5).
engine::Vector2 SdlRenderer::WindowToScreen(int x, int y, int windowWidth, int windowHeight) {
    SDL_Rect view = Letterbox(windowWidth, windowHeight);
    // Pixel centres, so a click on the top-left pixel of the view is inside it.
    return {static_cast<float>(x - view.x) + 0.5f, static_cast<float>(view.y + view.h - y) - 0.5f};
}

// Follows the blend mode set by the caller: without blending the colour replaces what is there,
// with blending its alpha counts, as the notice's band needs.
void SdlRenderer::FillRect(const SDL_Rect& rect, engine::Color color) {
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &rect);
}

void SdlRenderer::Draw(engine::Runtime& runtime) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_Color bar = ToSdl(kBarColor);
    SDL_SetRenderDrawColor(renderer_, bar.r, bar.g, bar.b, 255);
    SDL_RenderClear(renderer_);
    engine::Camera* camera = engine::Camera::Main();
    // Without a camera the frame is just the bars. The list is emptied so that it holds nothing
    // from an earlier frame, and the text renderer is still told that the frame has ended.
    if (camera == nullptr) {
        drawList_ = {};
        texts_.EndFrame();
        return;
    }
    View view{Letterbox(width, height), camera->GetTransform().Position().XY(), 0.0f};
    // OrthographicSize is half the view's height in world units: 5 in a view of 800 pixels gives
    // 80 pixels per unit. The lower bound prevents a division by zero.
    view.pixelsPerUnit =
        static_cast<float>(view.rect.h) / (2.0f * std::max(camera->OrthographicSize(), 1e-3f));
    engine::Color background = camera->backgroundColor;
    // The background covers whatever was drawn before, so the camera colour's own alpha is not
    // used.
    background.a = 1.0f;
    drawList_.Build(runtime);
    // Comes before the view is painted, because it may switch the render target and change the
    // clip and blend mode; those the items need are set further down.
    const size_t still = PrepareBackdrop(view, background);
    // The background or the backdrop covers the view once.
    pixelsDrawn_ = static_cast<double>(view.rect.w) * view.rect.h;
    // Both counts start from one full cover of the view. They are set after PrepareBackdrop, whose
    // drawing also goes through DrawItem, so repainting the backdrop does not add to this frame's
    // count.
    viewPixels_ = pixelsDrawn_;
    if (still > 0) {
        SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, backdrop_, nullptr, &view.rect);
    } else {
        FillRect(view.rect, background);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Items may reach past the view and must not paint over the bars.
    SDL_RenderSetClipRect(renderer_, &view.rect);
    const auto& items = drawList_.Items();
    // The items before this index are in the backdrop already; when it is 0 the whole list is
    // drawn here.
    for (size_t i = still; i < items.size(); ++i) {
        DrawItem(items[i], view);
    }
    // Drawn after the items, so it lies on top of them, and still inside the view's clip.
    if (const std::string_view notice = runtime.Prefs().PlayerNotice(); !notice.empty()) {
        DrawNotice(notice, view.rect);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    texts_.EndFrame();
}

// Returns how many leading items the backdrop stands for, or 0 when the caller must draw them
// itself. The run ends at the first item that is not still: a still item further on has to be
// painted over the moving ones before it, so it cannot go into a picture that lies beneath them
// all.
size_t SdlRenderer::PrepareBackdrop(const View& view, engine::Color background) {
    const auto& items = drawList_.Items();
    size_t still = 0;
    while (still < items.size() && items[still].still) {
        ++still;
    }
    if (still == 0 || !SDL_RenderTargetSupported(renderer_)) {
        return 0;
    }
    // What the picture shows: the view and every still item as drawn (FNV-1a over their bytes).
    uint64_t key = 14695981039346656037ull;
    // Fields are mixed in one at a time rather than as whole items, because padding bytes in a
    // struct have no fixed value and could change the key while the picture stays the same.
    auto mix = [&key](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            key = (key ^ bytes[i]) * 1099511628211ull;
        }
    };
    mix(&view.rect, sizeof view.rect);
    mix(&view.eye, sizeof view.eye);
    mix(&view.pixelsPerUnit, sizeof view.pixelsPerUnit);
    mix(&background, sizeof background);
    for (size_t i = 0; i < still; ++i) {
        const engine::DrawItem& item = items[i];
        // The sprite counts by its pointer, not by its pixels.
        mix(&item.sprite, sizeof item.sprite);
        mix(&item.position, sizeof item.position);
        mix(&item.size, sizeof item.size);
        mix(&item.pivot, sizeof item.pivot);
        mix(&item.rotation, sizeof item.rotation);
        mix(&item.color, sizeof item.color);
        mix(&item.flipX, sizeof item.flipX);
        mix(&item.flipY, sizeof item.flipY);
    }
    mix(&still, sizeof still);
    int width = 0;
    int height = 0;
    if (backdrop_ != nullptr) {
        SDL_QueryTexture(backdrop_, nullptr, nullptr, &width, &height);
    }
    if (backdrop_ != nullptr && key == backdropKey_ && width == view.rect.w &&
        height == view.rect.h) {
        return still;
    }
    // A new texture is made when the size differs; if just the key has changed, the old one is
    // painted over.
    if (backdrop_ == nullptr || width != view.rect.w || height != view.rect.h) {
        if (backdrop_ != nullptr) {
            SDL_DestroyTexture(backdrop_);
        }
        backdrop_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      view.rect.w, view.rect.h);
        // The pointer stays null, so the still items are drawn directly this time and the texture
        // is tried again on a later call.
        if (backdrop_ == nullptr) {
            return 0;
        }
    }
    if (SDL_SetRenderTarget(renderer_, backdrop_) != 0) {
        return 0;
    }
    // The texture has its own origin, so the view moves to (0, 0) while its size, eye and scale
    // stay. The items therefore land on the same pixels relative to the view as they would on the
    // output.
    View local = view;
    local.rect.x = 0;
    local.rect.y = 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    FillRect(local.rect, background);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (size_t i = 0; i < still; ++i) {
        DrawItem(items[i], local);
    }
    // The target is switched back first, so that the viewport and clip resets below apply to the
    // output and not to the texture.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Stored once the painting has been done, so the early returns above do not record a key for a
    // picture that was not painted.
    backdropKey_ = key;
    ++backdropDraws_;
    return still;
}

void SdlRenderer::DrawNotice(std::string_view notice, const SDL_Rect& view) {
    notice_.assign(notice);
    // The text grows with the view: a height of 1040 gives 20 pixels and a margin of 10. Heights
    // under 676 stay at 12.
    const int pixelSize = std::max(12, view.h / 52);
    const int margin = pixelSize / 2;
    const TextRenderer::Rendered face = texts_.Render(
        renderer_, notice_, pixelSize, true, view.w - 2 * margin, TextRenderer::Align::Center);
    if (face.texture == nullptr) {
        return;
    }
    // The band's height follows the wrapped text, so the text is rendered before the band is
    // drawn. The notice covers the top of the view across its full width.
    const SDL_Rect band{view.x, view.y, view.w, face.height + 2 * margin};
    FillRect(band, engine::Color{0.55f, 0.08f, 0.08f, 0.92f});
    const SDL_FRect target{static_cast<float>(view.x + (view.w - face.width) / 2),
                           static_cast<float>(view.y + margin), static_cast<float>(face.width),
                           static_cast<float>(face.height)};
    Tint(face.texture, SDL_Color{255, 255, 255, 255});
    SDL_RenderCopyF(renderer_, face.texture, nullptr, &target);
}

void SdlRenderer::DrawItem(const engine::DrawItem& item, const View& view) {
    if (item.color.a <= 0.0f || item.size.x <= 0.0f || item.size.y <= 0.0f) {
        return;
    }
    // The pixels the item covers inside the view, by its unturned rectangle.
    const SDL_FRect box = Place(item, view).rect;
    const float left = std::max(box.x, static_cast<float>(view.rect.x));
    const float right = std::min(box.x + box.w, static_cast<float>(view.rect.x + view.rect.w));
    const float top = std::max(box.y, static_cast<float>(view.rect.y));
    const float bottom = std::min(box.y + box.h, static_cast<float>(view.rect.y + view.rect.h));
    // Adds to the count without deciding what is drawn: an item whose unturned rectangle is
    // outside the view may still reach into it when turned. A masked item counts by its full
    // rectangle, since the mask is applied later.
    if (right > left && bottom > top) {
        pixelsDrawn_ += static_cast<double>(right - left) * static_cast<double>(bottom - top);
    }
    if (!item.clipped) {
        DrawWhole(item, view);
        return;
    }
    // A masked element is drawn through the mask's window, within the view.
    const SDL_FPoint low = view.ToPixels(item.clip.Min());
    // With y turned over, Min gives the left and bottom edges in pixels and Max the right and top
    // ones, which is why the top is taken from high.y and the bottom from low.y.
    const SDL_FPoint high = view.ToPixels(item.clip.Max());
    const int clipLeft = std::max(static_cast<int>(std::lround(low.x)), view.rect.x);
    const int clipTop = std::max(static_cast<int>(std::lround(high.y)), view.rect.y);
    const int clipRight =
        std::min(static_cast<int>(std::lround(high.x)), view.rect.x + view.rect.w);
    const int clipBottom =
        std::min(static_cast<int>(std::lround(low.y)), view.rect.y + view.rect.h);
    // The mask lies outside the view or rounds to less than a pixel, so nothing of the item could
    // show.
    if (clipRight <= clipLeft || clipBottom <= clipTop) {
        return;
    }
    const SDL_Rect window{clipLeft, clipTop, clipRight - clipLeft, clipBottom - clipTop};
    SDL_RenderSetClipRect(renderer_, &window);
    DrawWhole(item, view);
    // Puts back the view's clip, or the next unmasked item would be cut by this mask.
    SDL_RenderSetClipRect(renderer_, &view.rect);
}

void SdlRenderer::DrawWhole(const engine::DrawItem& item, const View& view) {
    if (item.kind == engine::DrawItem::Kind::Text) {
        DrawText(item, view);
    } else {
        DrawPicture(item, view);
    }
}

void SdlRenderer::DrawPicture(const engine::DrawItem& item, const View& view) {
    bool filled =
        item.kind == engine::DrawItem::Kind::Image && item.imageType == engine::Image::Type::Filled;
    // An empty bar shows nothing; without this the one-pixel minimum further down would leave a
    // sliver of it.
    if (filled && item.fillAmount <= 0.0f) {
        return;
    }
    SDL_Texture* texture = nullptr;
    if (item.sprite != nullptr) {
        engine::Vector2 spriteWorld = item.sprite->WorldSize();
        // Sharp at the size drawn: stretched images by their larger stretch, sliced ones at the
        // scale of their border.
        float stretch = std::max(item.size.x / spriteWorld.x, item.size.y / spriteWorld.y);
        bool drawnSliced = item.kind == engine::DrawItem::Kind::Image &&
                           (item.imageType == engine::Image::Type::Sliced ||
                            (filled && item.fillMethod == engine::Image::FillMethod::Horizontal &&
                             item.sprite->border.left + item.sprite->border.right > 0.0f));
        if (drawnSliced) {
            // borderScale is world units per sprite pixel, so multiplying by the sprite's pixels
            // per unit leaves a plain stretch: 0.02 and 100 give 2.
            stretch = item.borderScale * item.sprite->pixelsPerUnit;
        }
        // The scale asked for is output pixels per world unit of the sprite. A sprite 2 units
        // wide, drawn 3 units wide at 80 pixels per unit, asks for 120. If no texture comes back
        // the item is left out, unlike an image that has no sprite, which is drawn as a plain
        // shape below.
        texture = sprites_.Texture(renderer_, item.sprite->name, view.pixelsPerUnit * stretch);
        if (texture == nullptr) {
            return;
        }
        SDL_Color tint = ToSdl(item.color);
        Tint(texture, tint);
        // An opaque picture may be copied without blending only while it stays axis-aligned:
        // turned, the corners of its rectangle around it are empty and must blend.
        const bool straight = std::fmod(std::fabs(item.rotation), 360.0f) < 1e-3f;
        SDL_SetTextureBlendMode(texture, straight && tint.a == 255 && sprites_.IsOpaque(texture)
                                             ? SDL_BLENDMODE_NONE
                                             : SDL_BLENDMODE_BLEND);
    }
    if (item.kind == engine::DrawItem::Kind::Image &&
        item.imageType == engine::Image::Type::Sliced && texture != nullptr) {
        DrawSliced(item, view, texture);
        return;
    }
    // A bar picture with side caps fills by growing, caps and all, instead of being cut: the
    // rounded end travels with the fill.
    const engine::SpriteBorder* border = item.sprite ? &item.sprite->border : nullptr;
    if (filled && item.fillMethod == engine::Image::FillMethod::Horizontal && border != nullptr &&
        border->left + border->right > 0.0f && texture != nullptr) {
        engine::DrawItem grown = item;
        // The left edge has to stay put while the width shrinks. It lies pivot times width left of
        // the position, so the pivot is divided by what the width is multiplied by: width 8 with
        // pivot 0.5 at a quarter fill becomes width 2 with pivot 2, and both put the edge 4 units
        // to the left.
        grown.size.x *= item.fillAmount;
        grown.pivot.x = item.fillAmount > 0.0f ? item.pivot.x / item.fillAmount : 0.0f;
        DrawSliced(grown, view, texture);
        return;
    }
    bool radial =
        filled && item.fillMethod == engine::Image::FillMethod::Radial360 && item.fillAmount < 1.0f;
    // A radial fill that is complete goes on to the plain copy. Without a texture every remaining
    // shape goes to DrawRadial, which works out straight fills itself.
    if (radial || texture == nullptr) {
        DrawRadial(item, view, texture);
        return;
    }
    Placement p = Place(item, view);
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    SDL_Rect source{0, 0, textureWidth, textureHeight};
    if (filled && item.fillMethod == engine::Image::FillMethod::Horizontal) {
        // Cuts source and target by the same share: a texture 200 wide at a quarter fill gives its
        // left 50 pixels. The centre needs no change, because it is measured from the left edge,
        // which does not move. At least one pixel is kept, so a tiny fill still has something to
        // copy.
        source.w = std::max(1, static_cast<int>(std::lround(textureWidth * item.fillAmount)));
        p.rect.w *= item.fillAmount;
    } else if (filled && item.fillMethod == engine::Image::FillMethod::Vertical) {
        // Keeps the bottom part, while texture rows count from the top: 100 rows at a fill of 0.3
        // keep 30, starting at row 70. The target's top moves down by the part cut off, and the
        // centre moves up by as much, so the pivot stays at the same place on screen.
        int kept = std::max(1, static_cast<int>(std::lround(textureHeight * item.fillAmount)));
        source.y = textureHeight - kept;
        source.h = kept;
        float cut = p.rect.h * (1.0f - item.fillAmount);
        p.rect.y += cut;
        p.rect.h -= cut;
        p.center.y -= cut;
    }
    Copy(renderer_, texture, &source, p.rect, p.angle, p.center, Flips(item));
}

// Cuts the texture along the sprite's borders into three rows of three pieces. The corners follow
// the border scale, the sides stretch along one axis and the middle stretches along both, so
// rounded ends keep their shape at different sizes.
void SdlRenderer::DrawSliced(const engine::DrawItem& item, const View& view, SDL_Texture* texture) {
    const engine::Sprite& sprite = *item.sprite;
    Placement p = Place(item, view);
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    // Borders are given in sprite pixels, but the texture may have another resolution: a sprite of
    // 100 pixels in a texture of 200 doubles its cut positions.
    float toTextureX = static_cast<float>(textureWidth) / sprite.pixelSize.x;
    float toTextureY = static_cast<float>(textureHeight) / sprite.pixelSize.y;
    float toScreen = item.borderScale * view.pixelsPerUnit;
    // Borders wider than the rectangle shrink together so the corners still meet.
    float fitX = std::min(
        1.0f, p.rect.w / std::max((sprite.border.left + sprite.border.right) * toScreen, 1e-3f));
    // Each axis has its own factor. Borders of 20 and 20 pixels in a height of 30 give 0.75, so
    // both become 15 and the middle row has no height left; the loop then skips it. The tiny lower
    // bound covers sprites without borders.
    float fitY = std::min(
        1.0f, p.rect.h / std::max((sprite.border.top + sprite.border.bottom) * toScreen, 1e-3f));
    // The cut positions in texture pixels; screenX and screenY hold the same cuts in output
    // pixels, measured from the rectangle's corner.
    const float sourceX[4] = {0.0f, sprite.border.left * toTextureX,
                              textureWidth - sprite.border.right * toTextureX,
                              static_cast<float>(textureWidth)};
    const float sourceY[4] = {0.0f, sprite.border.top * toTextureY,
                              textureHeight - sprite.border.bottom * toTextureY,
                              static_cast<float>(textureHeight)};
    const float screenX[4] = {0.0f, sprite.border.left * toScreen * fitX,
                              p.rect.w - sprite.border.right * toScreen * fitX, p.rect.w};
    const float screenY[4] = {0.0f, sprite.border.top * toScreen * fitY,
                              p.rect.h - sprite.border.bottom * toScreen * fitY, p.rect.h};
    // Piece edges are rounded to whole pixels once, so neighbouring pieces share their edge
    // exactly and no seam opens between them.
    int edgeX[4];
    int edgeY[4];
    for (int i = 0; i < 4; ++i) {
        edgeX[i] = static_cast<int>(std::lround(p.rect.x + screenX[i]));
        edgeY[i] = static_cast<int>(std::lround(p.rect.y + screenY[i]));
    }
    SDL_FPoint pivot{p.rect.x + p.center.x, p.rect.y + p.center.y};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            SDL_Rect source{static_cast<int>(std::lround(sourceX[column])),
                            static_cast<int>(std::lround(sourceY[row])),
                            static_cast<int>(std::lround(sourceX[column + 1] - sourceX[column])),
                            static_cast<int>(std::lround(sourceY[row + 1] - sourceY[row]))};
            SDL_Rect target{edgeX[column], edgeY[row], edgeX[column + 1] - edgeX[column],
                            edgeY[row + 1] - edgeY[row]};
            if (target.w <= 0 || target.h <= 0) {
                continue;
            }
            // A middle with no pixels of its own (a pill whose caps meet) stretches the one
            // pixel line between the caps.
            if (source.w <= 0) {
                // If the left border takes the full texture width, source.x equals textureWidth,
                // one past the last column, and is brought back to that column.
                source.x = std::clamp(source.x, 0, textureWidth - 1);
                source.w = 1;
            }
            if (source.h <= 0) {
                source.y = std::clamp(source.y, 0, textureHeight - 1);
                source.h = 1;
            }
            // Every piece turns about the one pivot of the whole image.
            if (p.angle == 0.0) {
                SDL_RenderCopy(renderer_, texture, &source, &target);
                continue;
            }
            // SDL measures the centre from the piece's own corner, and it may lie outside the
            // piece: a pivot at x = 100 and a piece starting at 130 give -30.
            SDL_Point center{static_cast<int>(std::lround(pivot.x)) - target.x,
                             static_cast<int>(std::lround(pivot.y)) - target.y};
            SDL_RenderCopyEx(renderer_, texture, &source, &target, p.angle, &center, SDL_FLIP_NONE);
        }
    }
}

// Draws the item's rectangle, or the filled part of it, as triangles: for radial fills and for
// images without a sprite, which have no texture to copy.
void SdlRenderer::DrawRadial(const engine::DrawItem& item, const View& view, SDL_Texture* texture) {
    std::vector<engine::Vector2> fan;
    bool filled = item.kind == engine::DrawItem::Kind::Image &&
                  item.imageType == engine::Image::Type::Filled && item.fillAmount < 1.0f;
    float amount = filled ? item.fillAmount : 1.0f;
    if (filled && item.fillMethod == engine::Image::FillMethod::Radial360) {
        fan = RadialFan(amount);
    } else if (filled && item.fillMethod == engine::Image::FillMethod::Vertical) {
        // Straight fills keep the bottom or the left part, as the texture cuts in DrawPicture do.
        // The four points run around the rectangle from its bottom-left corner, so they can be cut
        // into triangles from the first one.
        fan = {{0.0f, 0.0f}, {0.0f, amount}, {1.0f, amount}, {1.0f, 0.0f}};
    } else if (filled) {
        fan = {{0.0f, 0.0f}, {0.0f, 1.0f}, {amount, 1.0f}, {amount, 0.0f}};
    } else {
        fan = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    }
    SDL_Color color = ToSdl(item.color);
    if (texture != nullptr) {
        // The texture is tinted already; the vertices carry no second tint.
        color = {255, 255, 255, 255};
    }
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(fan.size());
    for (engine::Vector2 unit : fan) {
        // Unit points count y upwards and texture coordinates downwards, so v is turned over
        // unless flipY asks for the mirror image. Flips change what is read from the texture and
        // not the shape, so a radial fill still runs clockwise on a flipped image.
        float u = item.flipX ? 1.0f - unit.x : unit.x;
        float v = item.flipY ? unit.y : 1.0f - unit.y;
        vertices.push_back({UnitToPixels(item, view, unit), color, {u, v}});
    }
    std::vector<int> indices;
    // All the triangles share the first point: four points give (0, 1, 2) and (0, 2, 3), and the
    // five points of a half radial fill give three triangles.
    for (size_t i = 1; i + 1 < vertices.size(); ++i) {
        indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void SdlRenderer::DrawText(const engine::DrawItem& item, const View& view) {
    const engine::Text& label = *item.text;
    float pixelSize = item.fontSize * view.pixelsPerUnit;
    if (label.text.empty() || pixelSize < 1.0f) {
        return;
    }
    // The text is rendered at the stepped size and scaled when copied: a size of 101 uses the
    // rendering for 100 at a scale of 1.01.
    int step = FontStep(pixelSize);
    float scale = pixelSize / static_cast<float>(step);
    Placement box = Place(item, view);
    auto align = label.horizontalAlign == engine::Text::HorizontalAlign::Left
                     ? TextRenderer::Align::Left
                 : label.horizontalAlign == engine::Text::HorizontalAlign::Right
                     ? TextRenderer::Align::Right
                     : TextRenderer::Align::Center;
    // Lines are broken in the rendering's own pixels, so the box width is divided by the scale;
    // otherwise the scaled text would not fit the box. A label that does not wrap passes 0.
    int wrapWidth = label.wrap ? std::max(1, static_cast<int>(box.rect.w / scale)) : 0;
    TextRenderer::Rendered face =
        texts_.Render(renderer_, label.text, step, label.bold, wrapWidth, align);
    if (face.texture == nullptr) {
        return;
    }
    float width = static_cast<float>(face.width) * scale;
    float height = static_cast<float>(face.height) * scale;
    float x = box.rect.x;
    // Text wider than its box sticks out on both sides when centred: 300 pixels in a box of 200
    // start 50 to the left of it.
    if (align == TextRenderer::Align::Center) {
        x += (box.rect.w - width) * 0.5f;
    } else if (align == TextRenderer::Align::Right) {
        x += box.rect.w - width;
    }
    float y = box.rect.y;
    if (label.verticalAlign == engine::Text::VerticalAlign::Middle) {
        y += (box.rect.h - height) * 0.5f;
    } else if (label.verticalAlign == engine::Text::VerticalAlign::Bottom) {
        y += box.rect.h - height;
    }
    // The item's pivot on screen. Outline, shadow and face have different corners, so copy
    // measures this one point from each of them, and the three turn together as one label.
    SDL_FPoint pivot{box.rect.x + box.center.x, box.rect.y + box.center.y};
    auto copy = [&](const TextRenderer::Rendered& r, float left, float top, SDL_Color color) {
        SDL_FRect target{left, top, static_cast<float>(r.width) * scale,
                         static_cast<float>(r.height) * scale};
        SDL_FPoint center{pivot.x - left, pivot.y - top};
        Tint(r.texture, color);
        Copy(renderer_, r.texture, nullptr, target, box.angle, center, SDL_FLIP_NONE);
    };
    Uint8 alpha = Channel(item.color.a);
    if (label.outline) {
        // The rim is 8 percent of the rendered size and at least one pixel: a step of 50 gives 4.
        // It is in the rendering's pixels, so it is scaled like the rest when placed.
        int rim = std::max(1, static_cast<int>(std::lround(step * 0.08f)));
        TextRenderer::Rendered outline =
            texts_.Render(renderer_, label.text, step, label.bold, wrapWidth, align, rim);
        // The outline starts a rim further up and left, so that its letters lie behind those of
        // the face. If it could not be rendered, the label is still drawn without it.
        if (outline.texture != nullptr) {
            copy(outline, x - rim * scale, y - rim * scale, {kInk.r, kInk.g, kInk.b, alpha});
        }
    }
    if (label.shadow) {
        // A size of 100 puts the shadow 7 pixels down and 3.5 to the right. It is the face's own
        // texture in another tint, a little fainter than the label, so it needs no further
        // rendering.
        float offset = std::max(1.0f, pixelSize * 0.07f);
        copy(face, x + offset * 0.5f, y + offset,
             {kInk.r, kInk.g, kInk.b, static_cast<Uint8>(alpha * 0.85f)});
    }
    // Comes last, over outline and shadow, and sets the texture's tint again after the shadow has
    // used it.
    copy(face, x, y, ToSdl(item.color));
}

bool RenderFrameToPng(engine::Runtime& runtime, SpriteLibrary& sprites, TextRenderer& texts,
                      int width, int height, const std::string& path, std::string* error) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        if (error != nullptr) {
            *error = path + ": cannot make a " + std::to_string(width) + "x" +
                     std::to_string(height) + " picture: " + SDL_GetError();
        }
        return false;
    }
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    if (software == nullptr) {
        if (error != nullptr) {
            *error = path + ": cannot start the software renderer: " + SDL_GetError();
        }
        SDL_FreeSurface(surface);
        return false;
    }
    {
        // The inner scope destroys the SdlRenderer, and with it the backdrop, before the SDL
        // renderer it draws with is destroyed.
        SdlRenderer renderer(software, sprites, texts);
        renderer.Draw(runtime);
        // SDL may hold drawing commands back in a batch; flushing carries them out, so the surface
        // has the finished frame.
        SDL_RenderFlush(software);
    }
    // The software renderer draws into the surface without owning it, so it goes first, and the
    // pixels remain for the writer. From here the surface is freed whether or not the writing
    // succeeds.
    SDL_DestroyRenderer(software);
    bool written = PngWriter::Write(surface, path, error);
    SDL_FreeSurface(surface);
    return written;
}

}  // namespace app
