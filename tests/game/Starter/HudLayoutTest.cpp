#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/path/PolylinePath.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "game/Coins/CoinController.h"
#include "game/Drops/DropController.h"
#include "game/Drops/DropManager.h"
#include "game/Scene/BoardBuilder.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SceneBuilder.h"
#include "game/Systems/PathManager.h"
#include "game/Tower/TowerManager.h"
#include "game/UI/Starter/WaveStarter.h"
#include "game/UI/Starter/WaveStarterBuilder.h"
#include "game/UI/Starter/WaveStarterSettings.h"
#include "game/UI/Views/ElementLayout.h"
#include "game/UI/Views/ViewType.h"
#include "tests/support/PastOnboarding.h"

namespace {

const std::filesystem::path kContent = TIERFALL_CONTENT_DIR;
constexpr float kFrame = 1.0f / 60.0f;
// Half the width of a landed crate, so a box landing beside the card stays clear of it.
constexpr float kCrateHalfWidth = 0.35f;

// The shipped game scene after its first frame, with the wave starter placed over its point.
class HudScene {
public:
    HudScene() {
        engine::Result<GameContent> loaded = GameContent::Load(kContent);
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        content = std::move(loaded.Value());
        PastOnboarding::Mark(runtime.Prefs(), content);
        SceneBuilder(runtime, content, sprites).BuildGameScene();
        runtime.Step(kFrame);
        canvas = runtime.FindObject("Game Canvas");
    }

    // Where the starter's card shows once it opens after the first wave.
    engine::Rect StarterCard() {
        UI::Starter::WaveStarter* starter = UI::Starter::WaveStarterBuilder::Find(*canvas);
        EXPECT_NE(starter, nullptr);
        using Phase = UI::Starter::WaveStarter::Phase;
        for (int frame = 0; frame < 60 * 120 && starter->CurrentPhase() != Phase::Counting;
             ++frame) {
            runtime.Step(kFrame);
        }
        EXPECT_EQ(starter->CurrentPhase(), Phase::Counting) << "the starter never opened";
        return starter->Object().GetComponent<engine::RectTransform>()->WorldRect();
    }

    engine::Runtime runtime{{.echoLog = false}};
    engine::SpriteCatalog sprites;
    GameContent content;
    engine::SceneObject* canvas = nullptr;
};

bool Inside(const engine::Rect& rect, engine::Vector2 point, float margin) {
    return point.x > rect.x - margin && point.x < rect.x + rect.width + margin &&
           point.y > rect.y - margin && point.y < rect.y + rect.height + margin;
}

// The reference canvas and the camera's world units across it.
constexpr engine::Vector2 kReferenceCanvas{1080.0f, 1920.0f};
constexpr float kCanvasPerUnit = 108.0f;

// The bounds of the element `name` under `element` (its centre at `center`) as the banner rests
// once opened: the parts met here hang from their parent's centre, and a turned part is bounded
// by its turned corners.
std::optional<engine::Rect> RestingBounds(const ElementLayout& element, const std::string& name,
                                          engine::Vector2 center) {
    if (element.name == name) {
        const float turn = element.rotation * std::numbers::pi_v<float> / 180.0f;
        const float width =
            std::fabs(element.size.x * std::cos(turn)) + std::fabs(element.size.y * std::sin(turn));
        const float height =
            std::fabs(element.size.x * std::sin(turn)) + std::fabs(element.size.y * std::cos(turn));
        return engine::Rect{center.x - width * 0.5f, center.y - height * 0.5f, width, height};
    }
    for (const ElementLayout& child : element.children) {
        if (child.anchorMin != engine::Vector2{0.5f, 0.5f} ||
            child.anchorMax != engine::Vector2{0.5f, 0.5f}) {
            continue;
        }
        if (auto found = RestingBounds(child, name, center + child.position)) {
            return found;
        }
    }
    return std::nullopt;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Draw order as the draw list compares it: the layer first, then the order in it.
std::pair<int, int> Key(int layer, int order) {
    return {layer, order};
}

}  // namespace

// Boxes land anywhere along the drop stretch of the road, up to the side offset either way; the
// open starter card covers none of it, so no landed box lies under it, out of reach.
TEST(HudLayoutTest, TheStarterCardLeavesTheLandingStretchFree) {
    HudScene game;
    const engine::Rect card = game.StarterCard();
    const engine::PolylinePath& path = PathManager::Path();
    const float side = game.content.drops.offsetRange;
    ASSERT_LT(PathManager::DropStartDistance(), PathManager::DropEndDistance());
    for (float d = PathManager::DropStartDistance(); d <= PathManager::DropEndDistance();
         d += 0.05f) {
        for (float share : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
            const engine::Vector2 landing = path.PointAt(d) + path.NormalAt(d) * (share * side);
            ASSERT_FALSE(Inside(card, landing, kCrateHalfWidth))
                << "a box landing at (" << landing.x << ", " << landing.y
                << ") lies under the card";
        }
    }
}

// The banners open over the board while the starter may be up: at rest, the card stays clear of
// their stars, ribbons and skulls. Both are read from the layout data in the reference canvas
// (1080 by 1920, origin at the centre).
TEST(HudLayoutTest, TheStarterCardStaysClearOfTheBanners) {
    engine::Result<GameContent> loaded = GameContent::Load(kContent);
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const GameContent& content = loaded.Value();
    const UI::Starter::WaveStarterSettings& starter = content.starter;
    const engine::Vector2 cardCenter{content.board.popupPoint.x * kCanvasPerUnit,
                                     kReferenceCanvas.y * 0.5f - starter.offsetFromTop};
    const engine::Rect card{cardCenter.x - starter.size.x * 0.5f,
                            cardCenter.y - starter.size.y * 0.5f, starter.size.x, starter.size.y};

    const std::pair<ViewType, const char*> parts[] = {
        {ViewType::WaveCompleted, "Star Left"},  {ViewType::WaveCompleted, "Star Middle"},
        {ViewType::WaveCompleted, "Star Right"}, {ViewType::WaveCompleted, "Wave Ribbon"},
        {ViewType::WaveStart, "Wave Ribbon"},    {ViewType::WaveStart, "Boss Ribbon"},
        {ViewType::WaveStart, "Boss Skull"},     {ViewType::WaveFailed, "Skull"},
        {ViewType::WaveFailed, "Wave Ribbon"},
    };
    for (const auto& [type, name] : parts) {
        const ElementLayout* root = nullptr;
        for (const ViewsLayout::View& view : content.views.views) {
            root = view.type == type ? &view.root : root;
        }
        ASSERT_NE(root, nullptr);
        const std::optional<engine::Rect> part = RestingBounds(*root, name, {0.0f, 0.0f});
        ASSERT_TRUE(part.has_value()) << name;
        EXPECT_FALSE(Overlap(card, *part)) << "the card covers " << name << " of a banner";
    }
}

// A falling box passes behind the top band (money counter, wave indicator, settings) wherever
// it lands, even at the very top of the screen; coins flying into the counter stay in front.
TEST(HudLayoutTest, FallingBoxesSortBelowTheTopBandAndCoinsAboveIt) {
    HudScene game;
    engine::SceneObject* top = game.canvas->Find(BoardBuilder::kTopHudName);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->Find("Money Counter"), nullptr);
    const auto* band = top->GetComponent<engine::Canvas>();
    ASSERT_TRUE(band != nullptr && band->overrideSorting);
    const std::pair<int, int> hud = Key(band->sortingLayer, band->sortingOrder);

    const engine::Camera& camera = *engine::Camera::Main();
    const float bottom = camera.ScreenToWorldPoint({0.0f, 0.0f, 0.0f}).y;
    const float height =
        camera.ScreenToWorldPoint({0.0f, static_cast<float>(camera.PixelHeight()), 0.0f}).y;
    engine::SceneObject* dropObject = game.runtime.FindObject("Drop (0)");
    ASSERT_NE(dropObject, nullptr);
    auto* drop = dropObject->GetComponent<Drops::DropController>();
    ASSERT_NE(drop, nullptr);
    const TowerStats& stats = TowerManager::Instance()->GetTierStats(1);
    for (float landingY : {bottom, 0.0f, height}) {
        SCOPED_TRACE("landing at y " + std::to_string(landingY));
        drop->Activate(stats, {0.0f, height + 1.0f, 0.0f}, {0.0f, landingY, 0.0f});
        const Drops::DropController::Parts& parts = drop->GetParts();
        EXPECT_LT(Key(parts.boxGroup->sortingLayer, parts.boxGroup->sortingOrder), hud);
        EXPECT_LT(Key(parts.parachuteGroup->sortingLayer, parts.parachuteGroup->sortingOrder), hud);
    }

    engine::SceneObject& parent = game.runtime.CreateObject("Coins Under Test");
    Coins::CoinController& coin =
        Coins::CoinController::CreateFromTemplate(parent, game.content.money, game.sprites);
    const auto* renderer = coin.Object().GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_GT(Key(renderer->sortingLayer, renderer->sortingOrder), hud);
}
