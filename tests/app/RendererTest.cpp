/*
 * These tests draw small scenes and compare single pixels of the result with colours worked out by
 * hand. The fixture writes a few SVG sprites to a temporary folder once, then gives each test its
 * own runtime, sprite library, text renderer, camera and canvas. Most scenes go through the PNG
 * writer and back, while tests that count draws or cached textures drive an SDL software renderer
 * directly. The camera shows 10 world units over 540 pixels, so 54 pixels make a world unit, and
 * the canvas has 108 units to each; the sample points rest on both scales. The last test leaves
 * the fixture and loads the game's own sprites.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/sdl/PngWriter.h"
#include "app/sdl/SdlRenderer.h"
#include "app/sdl/SpriteLibrary.h"
#include "app/sdl/TextRenderer.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneObject;
using engine::Vector2;

// Channels run from 0 to 255 but are held as int, so that their differences can go below zero in
// the comparison.
struct Pixel {
    int r, g, b, a;
};

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Steps between rows by the pitch, which is in bytes and may exceed the width times four. The
// shifts expect 32-bit pixels with alpha in the top byte, and nothing checks the bounds, so
// callers must keep x and y inside the surface.
Pixel At(SDL_Surface* surface, int x, int y) {
    auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
    uint32_t p = reinterpret_cast<uint32_t*>(row)[x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF), static_cast<int>(p >> 24)};
}

// Compares red, green and blue only; alpha is ignored, so tests that care about it read it
// themselves. A difference equal to the tolerance still passes.
bool Near(Pixel p, Pixel q, int tolerance = 6) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
           std::abs(p.b - q.b) <= tolerance;
}

std::string Describe(Pixel p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) +
           ", " + std::to_string(p.a) + ")";
}

const Pixel kRed{255, 0, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
// The camera's background in these scenes.
const Pixel kBackground{0, 128, 0, 255};

// A 540 × 960 screen looking at the world 10 units wide around the origin, with sprites made
// for the test: a red and a blue square of one world unit, one half red and half blue, and a
// half-transparent red one.
// ctest runs every test in its own process, many at once: each process needs its own files.
fs::path UniqueTemp(const std::string& name) {
    return fs::path(::testing::TempDir()) / (name + "_" + std::to_string(getpid()));
}

class RendererTest : public ::testing::Test {
protected:
    // Runs once for all tests of the fixture, which only read the folder. It is emptied first
    // because process ids are reused and an earlier run may have left files under the same name.
    static void SetUpTestSuite() {
        // Must be set before SDL starts its video part; the dummy driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        folder_ = UniqueTemp("renderer_test_sprites");
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "test");
        // The file's path under the folder, without its ending, becomes the sprite's name:
        // test/red.svg is found as "test/red". Each picture is 108 pixels wide, which makes one
        // world unit.
        auto write = [](const std::string& name, const std::string& body) {
            std::ofstream(folder_ / "test" / (name + ".svg"))
                << R"(<svg xmlns="http://www.w3.org/2000/svg" width="108" height="108">)" << body
                << "</svg>";
        };
        write("red", R"(<rect width="108" height="108" fill="#FF0000"/>)");
        write("blue", R"(<rect width="108" height="108" fill="#0000FF"/>)");
        write("halves", R"(<rect width="54" height="108" fill="#FF0000"/>)"
                        R"(<rect x="54" width="54" height="108" fill="#0000FF"/>)");
        write("glass", R"(<rect width="108" height="108" fill="#FF0000" fill-opacity="0.5"/>)");
        // Red caps of 27 pixels at both sides of a blue middle, kept unstretched when sliced.
        std::ofstream(folder_ / "test" / "capped.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="108" height="108" )"
            << R"(data-border="27 0 27 0"><rect width="108" height="108" fill="#FF0000"/>)"
            << R"(<rect x="27" width="54" height="108" fill="#0000FF"/></svg>)";
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(sprites_.LoadFolder(folder_.string(), &error)) << error;
        engine::Result<void> opened = texts_.Open();
        ASSERT_TRUE(opened.Ok()) << opened.Error();
        // The screen size is static, so it must be set for each test and holds for every camera.
        // The samples count on this size.
        engine::Camera::SetScreenSize(540, 960);
        SceneObject& eye = runtime_.CreateObject("camera");
        eye.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
        camera_ = &eye.AddComponent<engine::Camera>();
        // The orthographic size is half the visible height: 10 units of width at 960 to 540 make
        // 17.78 units of height, so 8.89.
        camera_->SetOrthographicSize(10.0f * 960.0f / 540.0f * 0.5f);
        // Green 128 of 255 comes out as exactly the value in kBackground.
        camera_->backgroundColor = {0.0f, 128.0f / 255.0f, 0.0f, 1.0f};
        canvas_ = &runtime_.CreateObject("canvas").AddComponent<engine::Canvas>();
    }
    // The static screen size outlives the fixture, so it is put back for whatever runs next in the
    // process.
    void TearDown() override { engine::Camera::SetScreenSize(1080, 1920); }

    // The name serves both the object and the sprite lookup under "test/". The lookup's result is
    // dereferenced unchecked, so the name must be one written in SetUpTestSuite.
    engine::SpriteRenderer& AddSprite(const std::string& name, Vector2 position, int order = 0) {
        SceneObject& object = runtime_.CreateObject(name);
        object.GetTransform().SetLocalPosition(position);
        auto& renderer =
            object.AddComponent<engine::SpriteRenderer>(*sprites_.Catalog().Find("test/" + name));
        renderer.sortingOrder = order;
        return renderer;
    }

    // Position and size are in canvas units, counted from the lower left with y upwards; (540,
    // 960) is the middle of the canvas and world (0, 0).
    SceneObject& AddElement(const std::string& name, Vector2 position, Vector2 size) {
        SceneObject& object = runtime_.CreateObject(name, &canvas_->Object());
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.SetSize(size);
        rect.SetAnchoredPosition(position);
        return object;
    }

    // Renders through the PNG path and reads the file back, as a person looking at it would.
    SurfacePtr Shoot(int width = 540, int height = 960) {
        // The file name is the same for each shot of a process; that works because the picture is
        // read back and the file removed before the next one.
        fs::path file = UniqueTemp("renderer_test_frame.png");
        std::string error;
        // ASSERT macros can't be used in a function that returns a value, so a failure is only
        // recorded here and callers check the surface for null.
        EXPECT_TRUE(
            app::RenderFrameToPng(runtime_, sprites_, texts_, width, height, file.string(), &error))
            << error;
        SurfacePtr surface(app::PngWriter::Read(file.string(), &error), &SDL_FreeSurface);
        EXPECT_NE(surface, nullptr) << error;
        fs::remove(file);
        return surface;
    }

    // World point to the pixel of a 540 × 960 picture: 54 pixels per world unit.
    static std::pair<int, int> PixelOf(Vector2 world) {
        // Pixel rows run downwards, hence the minus for y. World (-2, 3) becomes (270 - 108, 480 -
        // 162) = (162, 318).
        return {static_cast<int>(270.0f + world.x * 54.0f),
                static_cast<int>(480.0f - world.y * 54.0f)};
    }
    // Holds only for shots of 540 × 960, as the mapping ignores the surface's real size; the wide
    // picture of the letterbox test is read by pixel instead.
    Pixel WorldPixel(SDL_Surface* surface, Vector2 world) {
        auto [x, y] = PixelOf(world);
        return At(surface, x, y);
    }

    static inline fs::path folder_;
    engine::Runtime runtime_{{.echoLog = false}};
    app::SpriteLibrary sprites_;
    app::TextRenderer texts_;
    // Both pointers refer to components owned by the runtime above and are set anew in SetUp.
    engine::Camera* camera_ = nullptr;
    engine::Canvas* canvas_ = nullptr;
};

TEST_F(RendererTest, SpriteAndTextReachThePngWhereTheWorldPutsThem) {
    AddSprite("red", {-2.0f, 3.0f});
    auto& label =
        AddElement("label", {540.0f, 480.0f}, {600.0f, 200.0f}).AddComponent<engine::Text>();
    label.text = "WAVE 12";
    label.fontSize = 120.0f;
    SurfacePtr shot = Shoot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);

    EXPECT_TRUE(Near(WorldPixel(shot.get(), {-2.0f, 3.0f}), kRed))
        << Describe(WorldPixel(shot.get(), {-2.0f, 3.0f}));
    // Just outside the square's edges (half a unit from its centre) the background shows.
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {-2.6f, 3.0f}), kBackground));
    // The square's top edge is at y = 3.5, so this point lies a tenth of a unit, about five
    // pixels, above it.
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {-2.0f, 3.6f}), kBackground));
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {4.0f, -8.0f}), kBackground));

    // The label's box: 600 × 200 canvas units around (540, 480), i.e. half that in pixels.
    int white = 0;
    // The canvas counts from the bottom and the picture from the top, so the centre 240 pixels up
    // is row 960 - 240 = 720. The loops cover rows 670 to 769 and columns 120 to 419.
    for (int y = 960 - 240 - 50; y < 960 - 240 + 50; ++y) {
        for (int x = 270 - 150; x < 270 + 150; ++x) {
            white += Near(At(shot.get(), x, y), {255, 255, 255, 255}, 30) ? 1 : 0;
        }
    }
    // The box holds 30,000 pixels; the bound only asks for clearly visible text, since the exact
    // count depends on the font's shapes.
    EXPECT_GT(white, 500) << "the white glyphs of the label";
}

TEST_F(RendererTest, OrderFlipRotationAndAlphaShowInThePicture) {
    // Blue is added first but has the higher order, so drawing in order of creation would put red
    // on top and fail the check at x = 0.1.
    AddSprite("blue", {0.0f, 0.0f}, 1);
    AddSprite("red", {0.25f, 0.0f}, 0);
    auto& mirrored = AddSprite("halves", {-3.0f, 4.0f});
    mirrored.flipX = true;
    auto& turned = AddSprite("halves", {3.0f, 4.0f});
    turned.GetTransform().SetLocalRotation(engine::Quaternion::FromZDegrees(90.0f));
    auto& glass = AddSprite("glass", {0.0f, -4.0f});
    glass.color = {1.0f, 1.0f, 1.0f, 1.0f};
    // An opaque picture faded by its colour must still blend.
    AddSprite("red", {2.0f, -4.0f}).color.a = 0.5f;
    auto& hidden = AddSprite("red", {0.0f, 6.0f});
    hidden.color.a = 0.0f;

    SurfacePtr shot = Shoot();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {0.1f, 0.0f}), kBlue)) << "higher order on top";
    // Red spans -0.25 to 0.75 and blue ends at 0.5, so here red is seen alone, showing that it was
    // drawn and not just covered.
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {0.65f, 0.0f}), kRed));
    // Mirrored: the blue half is on the left.
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {-3.25f, 4.0f}), kBlue));
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {-2.75f, 4.0f}), kRed));
    // Turned a quarter counter-clockwise: the red left half now lies below.
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {3.0f, 3.75f}), kRed));
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {3.0f, 4.25f}), kBlue));
    // Half-transparent red over the green background.
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {0.0f, -4.0f}), {128, 64, 0, 255}, 8))
        << Describe(WorldPixel(shot.get(), {0.0f, -4.0f}));
    // Half of red 255 is about 128 and half of the background's green 128 is 64. The faded opaque
    // sprite must give the same colour as the sprite with its own transparency.
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {2.0f, -4.0f}), {128, 64, 0, 255}, 8))
        << Describe(WorldPixel(shot.get(), {2.0f, -4.0f}));
    // With alpha 0 nothing of the sprite may remain, not even a tint.
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {0.0f, 6.0f}), kBackground));
}

// The still pictures at the back are drawn once into one picture and copied while they stand:
// the frame looks as it does drawn picture by picture, and a still picture that moves, or a
// new size of the view, draws the picture anew.
TEST_F(RendererTest, StillBackgroundIsDrawnOnceAndLooksAsDrawnPictureByPicture) {
    auto& ground = AddSprite("red", {0.0f, 0.0f}, -10);
    auto& mark = AddSprite("glass", {0.5f, 0.0f}, -9);
    AddSprite("blue", {0.25f, 0.25f}, 0).still = true;  // above a moving picture: drawn as one
    AddSprite("halves", {-1.0f, 0.0f}, -5);
    // Neither picture at the back is marked still yet, so this shot is the reference drawn picture
    // by picture.
    SurfacePtr plain = Shoot();
    ground.still = true;
    mark.still = true;
    SurfacePtr baked = Shoot();
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(baked, nullptr);
    int differing = 0;
    for (int y = 0; y < plain->h; ++y) {
        for (int x = 0; x < plain->w; ++x) {
            // One step of tolerance per channel allows for rounding when the glass is blended into
            // the shared picture first.
            differing += Near(At(plain.get(), x, y), At(baked.get(), x, y), 1) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);

    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888),
                       &SDL_FreeSurface);
    // The count of backdrop draws needs one renderer that lives over several frames, which Shoot
    // does not offer, so the test makes its own on a surface it can read.
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface.get());
    ASSERT_NE(software, nullptr) << SDL_GetError();
    {
        // The inner block ends this renderer's life before the SDL renderer it draws with is
        // destroyed.
        app::SdlRenderer renderer(software, sprites_, texts_);
        renderer.Draw(runtime_);
        renderer.Draw(runtime_);
        // The second frame copies the backdrop made by the first, so two draws make it just once.
        EXPECT_EQ(renderer.BackdropDraws(), 1);
        // The backdrop covers the view once; the two squares of a unit drawn over it add theirs.
        EXPECT_NEAR(renderer.Overdraw(), 1.0 + 2.0 * 54.0 * 54.0 / (540.0 * 960.0), 1e-4);
        // The ground now covers y from -1.5 to -0.5 and has left the origin, which makes the
        // finished backdrop out of date.
        ground.GetTransform().SetLocalPosition({0.0f, -1.0f});
        renderer.Draw(runtime_);
        EXPECT_EQ(renderer.BackdropDraws(), 2);
        // SDL queues draw commands; without the flush the surface might not hold the last frame
        // yet when its pixels are read.
        SDL_RenderFlush(software);
        EXPECT_TRUE(Near(WorldPixel(surface.get(), {0.0f, -1.0f}), kRed));
        // The ground covered this point before it moved, and the glass, blue and halves sprites
        // all miss it, so any red here would be left over from the old backdrop.
        EXPECT_TRUE(Near(WorldPixel(surface.get(), {-0.3f, 0.4f}), kBackground));
    }
    SDL_DestroyRenderer(software);
}

TEST_F(RendererTest, ImagesFillSliceAndFadeWithTheirGroup) {
    auto addImage = [&](const std::string& name, Vector2 position, Vector2 size,
                        const char* sprite) -> engine::Image& {
        auto& image = AddElement(name, position, size).AddComponent<engine::Image>();
        // An image without a sprite is a case of its own: it must draw as a plain rectangle in its
        // colour.
        if (sprite != nullptr) {
            image.sprite = *sprites_.Catalog().Find(sprite);
        }
        return image;
    };
    // Canvas (540, 1500) is world (0, 5); 108 canvas units are one world unit.
    auto& bar = addImage("bar", {540.0f, 1500.0f}, {432.0f, 108.0f}, "test/red");
    bar.type = engine::Image::Type::Filled;
    // 432 canvas units are four world units, so the bar spans x from -2 to 2 and half of it ends
    // at 0.
    bar.SetFillAmount(0.5f);
    // Canvas (540, 744) is world (0, -2).
    auto& dial = addImage("dial", {540.0f, 744.0f}, {216.0f, 216.0f}, "test/blue");
    dial.type = engine::Image::Type::Filled;
    dial.fillMethod = engine::Image::FillMethod::Radial360;
    // The dial covers two world units each way around (0, -2). A quarter turn clockwise from the
    // top fills just its upper right part.
    dial.SetFillAmount(0.25f);
    auto& gauge = addImage("gauge", {216.0f, 1500.0f}, {108.0f, 216.0f}, "test/blue");
    gauge.type = engine::Image::Type::Filled;
    gauge.fillMethod = engine::Image::FillMethod::Vertical;
    gauge.SetFillAmount(0.5f);
    // Canvas (540, 1284) is world (0, 3): a capped bar four units wide, half filled, grows with
    // its right cap at the end of the fill.
    auto& pill = addImage("pill", {540.0f, 1284.0f}, {432.0f, 108.0f}, "test/capped");
    pill.type = engine::Image::Type::Filled;
    // The fill runs from x = -2 to 0, with caps of 27 / 108 = 0.25 unit, so the travelling right
    // cap lies between -0.25 and 0.
    pill.SetFillAmount(0.5f);
    auto& sliced = addImage("sliced", {540.0f, 204.0f}, {432.0f, 108.0f}, "test/capped");
    sliced.type = engine::Image::Type::Sliced;
    addImage("plain", {216.0f, 312.0f}, {108.0f, 108.0f}, nullptr).color = {1.0f, 1.0f, 1.0f};
    auto& faded = addImage("faded", {864.0f, 312.0f}, {108.0f, 108.0f}, "test/red");
    // The image's own colour stays opaque; only the group's alpha of 0 hides it, so this checks
    // that the two are combined.
    faded.Object().AddComponent<engine::CanvasGroup>().alpha = 0.0f;

    SurfacePtr shot = Shoot();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {-1.0f, 5.0f}), kRed));
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {1.0f, 5.0f}), kBackground)) << "fill ends halfway";
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {0.5f, -1.5f}), kBlue)) << "first quarter, clockwise";
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {-0.5f, -1.5f}), kBackground));
    // The lower right is the next quarter clockwise, so a fill that runs too far shows here.
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {0.5f, -2.5f}), kBackground));
    // The vertical gauge at world (-3, 5), two units tall, is filled in its lower half.
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {-3.0f, 4.5f}), kBlue));
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {-3.0f, 5.5f}), kBackground));
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {-1.9f, 3.0f}), kRed));
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {-1.0f, 3.0f}), kBlue));
    // Cutting the full-width bar at its middle would leave blue here, because its right cap would
    // sit at x = 2, outside the fill.
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {-0.1f, 3.0f}), kRed)) << "the cap travels";
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {0.5f, 3.0f}), kBackground));
    // Sliced over world (0, -7), four units wide: only a quarter unit of cap at each end.
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {-1.9f, -7.0f}), kRed));
    // If the picture were stretched instead of sliced, each cap would grow to a quarter of four
    // units, and -1.6 would still be red.
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {-1.6f, -7.0f}), kBlue));
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {1.6f, -7.0f}), kBlue));
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {1.9f, -7.0f}), kRed));
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {-3.0f, -6.0f}), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(WorldPixel(shot.get(), {3.0f, -6.0f}), kBackground)) << "alpha group at 0";
}

TEST_F(RendererTest, LetterboxesThePortraitViewAndMapsTheMouseIntoIt) {
    struct Case {
        int width, height;
        SDL_Rect view;
    };
    // The view keeps 9 to 16 and is centred: a width of 1000 leaves 460 over, 230 on each side,
    // and a height of 1200 leaves 120 above and below. A window of no size still gives a view of
    // one pixel, so its sides are never zero.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},
        {1000, 960, {230, 0, 540, 960}},
        {540, 1200, {0, 120, 540, 960}},
        {0, 0, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SDL_Rect view = app::SdlRenderer::Letterbox(c.width, c.height);
        EXPECT_TRUE(SDL_RectEquals(&view, &c.view)) << c.width << "x" << c.height;
    }
    // Window pixels (top-left origin) to the engine's screen (bottom-left origin) of the view.
    Vector2 topLeft = app::SdlRenderer::WindowToScreen(230, 0, 1000, 960);
    // The result is the centre of the pixel, hence the halves: the view's first column is 0.5, and
    // its top row is 960 - 0.5 = 959.5.
    EXPECT_EQ(topLeft, (Vector2{0.5f, 959.5f}));
    Vector2 bottomRight = app::SdlRenderer::WindowToScreen(769, 959, 1000, 960);
    // Column 769 is 769 - 230 = 539 within the view. The view is as large as the engine's screen
    // here, so no scaling enters.
    EXPECT_EQ(bottomRight, (Vector2{539.5f, 0.5f}));

    AddSprite("red", {0.0f, 0.0f});
    SurfacePtr wide = Shoot(1000, 960);
    ASSERT_NE(wide, nullptr);
    // This must equal the colour the renderer gives the bars, so a change of it there needs a
    // change here.
    SDL_Color bar{0x1E, 0x24, 0x33, 255};
    // The view starts at column 230, so 10 lies in the left bar, 240 just inside the view and 500
    // at its middle, on the red square.
    EXPECT_TRUE(Near(At(wide.get(), 10, 480), {bar.r, bar.g, bar.b, 255}));
    EXPECT_TRUE(Near(At(wide.get(), 240, 480), kBackground));
    EXPECT_TRUE(Near(At(wide.get(), 500, 480), kRed));
}

TEST_F(RendererTest, RasterisedSpritesCarryStraightAlpha) {
    SurfacePtr glass(sprites_.Rasterise("test/glass", 20, 10), &SDL_FreeSurface);
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->w, 20);
    EXPECT_EQ(glass->h, 10);
    Pixel p = At(glass.get(), 10, 5);
    EXPECT_NEAR(p.a, 128, 2);
    // Premultiplied, half-transparent red would be stored as about 128, and blending would then
    // darken it a second time.
    EXPECT_EQ(p.r, 255) << "colour must not stay premultiplied by alpha";
    // An unknown name and a size of zero both give null instead of an empty picture.
    EXPECT_EQ(sprites_.Rasterise("test/missing", 20, 10), nullptr);
    EXPECT_EQ(sprites_.Rasterise("test/glass", 0, 10), nullptr);
}

// Rasterised on workers through the disk cache, the pictures are those rasterised on the spot:
// a second start reads them all from the cache but one whose file was cut short, which is
// rasterised again.
TEST_F(RendererTest, WorkersRasteriseThroughTheDiskCacheTheSamePictures) {
    AddSprite("halves", {-1.0f, 2.0f});
    // At twice the size, this sprite also brings a scaled picture into the comparison.
    AddSprite("glass", {1.0f, 2.0f}).GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    AddSprite("capped", {0.0f, -2.0f});
    SurfacePtr direct = Shoot();
    ASSERT_NE(direct, nullptr);

    const fs::path cache = UniqueTemp("renderer_test_cache");
    // The cache must start empty, or the first library would find pictures and the count of 0
    // below would fail.
    fs::remove_all(cache);
    std::string error;
    const int sprites = static_cast<int>(sprites_.Catalog().Names().size());
    {
        // This library is destroyed at the end of the block, before the folder is listed; the
        // count of files relies on its pictures being written by then.
        app::SpriteLibrary first;
        ASSERT_TRUE(first.LoadFolder(folder_.string(), &error)) << error;
        first.StartRasterising(54.0f, cache);
        EXPECT_EQ(first.CachedPictures(), 0);
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(cache)) {
        files.push_back(entry.path());
    }
    // One file is expected for each sprite in the catalogue, whether or not the scene shows it.
    ASSERT_EQ(static_cast<int>(files.size()), sprites);
    // Half a file stands for a write that was interrupted. Which sprite it belongs to does not
    // matter, as the directory gives no fixed order.
    fs::resize_file(files.front(), fs::file_size(files.front()) / 2);

    app::SpriteLibrary second;
    ASSERT_TRUE(second.LoadFolder(folder_.string(), &error)) << error;
    second.StartRasterising(54.0f, cache);
    // The shortened file must not count as cached: of five sprites, four are read and one is made
    // again.
    EXPECT_EQ(second.CachedPictures(), sprites - 1);
    const fs::path file = UniqueTemp("renderer_test_cached.png");
    // The scene is the same as in the first shot; only the library that supplies the pictures is
    // replaced.
    ASSERT_TRUE(app::RenderFrameToPng(runtime_, second, texts_, 540, 960, file.string(), &error))
        << error;
    SurfacePtr cached(app::PngWriter::Read(file.string(), &error), &SDL_FreeSurface);
    ASSERT_NE(cached, nullptr) << error;
    int differing = 0;
    for (int y = 0; y < direct->h; ++y) {
        for (int x = 0; x < direct->w; ++x) {
            // With no tolerance here, the cache must keep colours exactly and the repaired picture
            // must equal the one made directly.
            differing += Near(At(direct.get(), x, y), At(cached.get(), x, y), 0) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
    fs::remove(file);
    fs::remove_all(cache);
}

TEST_F(RendererTest, FailuresNameTheFile) {
    std::string error;
    // The folder does not exist, so the picture can't be written; the error must carry the path.
    EXPECT_FALSE(app::RenderFrameToPng(runtime_, sprites_, texts_, 54, 96,
                                       "/nonexistent-folder/shot.png", &error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
    EXPECT_EQ(app::PngWriter::Read("/nonexistent-folder/shot.png", &error), nullptr);

    fs::path broken = UniqueTemp("renderer_test_broken");
    fs::create_directories(broken);
    // The rect tag is never closed, so the markup can't be parsed. The file is closed at the end
    // of the statement, before the folder is loaded.
    std::ofstream(broken / "bad.svg") << R"(<svg width="10" height="10"><rect</svg>)";
    app::SpriteLibrary library;
    EXPECT_FALSE(library.LoadFolder(broken.string(), &error));
    EXPECT_NE(error.find("bad.svg"), std::string::npos) << error;
    fs::remove_all(broken);

    // A separate text renderer is used because the fixture's already has its fonts open.
    app::TextRenderer noFont;
    engine::Result<void> opened =
        noFont.Open({"/nonexistent-folder/font.ttf", "/nonexistent-folder/font.ttf"});
    ASSERT_FALSE(opened.Ok());
    EXPECT_NE(opened.Error().find("font.ttf"), std::string::npos) << opened.Error();
}

TEST_F(RendererTest, TextTexturesServeEveryColourAndExpireWhenUnused) {
    // Textures belong to an SDL renderer, so one is needed even though nothing is drawn; the
    // target's size plays no part.
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888),
                      &SDL_FreeSurface);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_NE(software, nullptr);
    auto render = [&](const std::string& text) {
        return texts_.Render(software, text, 20, true, 0, app::TextRenderer::Align::Center);
    };
    auto first = render("125");
    ASSERT_NE(first.texture, nullptr);
    EXPECT_GT(first.width, 0);
    // Render takes no colour, so asking again for the same text and size must return the texture
    // already made.
    EXPECT_EQ(render("125").texture, first.texture) << "one white texture for every tint";
    // Empty text has nothing to draw and gives no texture, so callers have to expect null.
    EXPECT_EQ(render("").texture, nullptr);
    // A counter that changes every frame leaves only its recent values behind.
    for (int frame = 0; frame < 300; ++frame) {
        // This text is asked for in each frame and so stays in use, while each number is asked for
        // in one frame only and then ages.
        render("kept");
        render(std::to_string(frame));
        // Marks the end of a frame, by which the cache can tell how long a text has gone unused.
        texts_.EndFrame();
    }
    // The loop alone asks for 301 different texts, so the bound holds only if old ones are dropped
    // along the way.
    EXPECT_LE(texts_.CachedCount(), 125u);
    EXPECT_EQ(render("kept").texture, render("kept").texture);
    // Must come before the renderer is destroyed: SDL frees a renderer's textures with it, and the
    // cache would be left with dead pointers.
    texts_.ForgetRenderer(software);
    EXPECT_EQ(texts_.CachedCount(), 0u);
    SDL_DestroyRenderer(software);
}

// Uses no fixture, as it needs neither scene nor camera: it loads the game's whole sprite folder,
// then rasterises a chosen few by name.
TEST(RendererContentTest, EveryGameSpriteLoadsAndRasterises) {
    app::SpriteLibrary library;
    std::string error;
    ASSERT_TRUE(library.LoadFolder(std::string(TIERFALL_CONTENT_DIR) + "/sprites", &error))
        << error;
    for (const char* name : {"ui/panel", "ui/button", "ui/loading_bar_frame", "ui/loading_bar_fill",
                             "ui/shadow", "board/grass"}) {
        const engine::Sprite* sprite = library.Catalog().Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        SurfacePtr surface(library.Rasterise(name, 64, 64), &SDL_FreeSurface);
        ASSERT_NE(surface, nullptr) << name;
        // A picture that loads but draws nothing would pass the checks above, so the middle pixel
        // must have some alpha; a faint shadow is enough.
        EXPECT_GT(At(surface.get(), 32, 32).a, 0) << name << " is empty in the middle";
    }
}

}  // namespace
