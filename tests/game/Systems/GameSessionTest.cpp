/*
 * Checks that the game's static state, meaning its events, manager instances, pause holders and
 * path distances, lasts no longer than one game. One test plays a full game, leaves handlers and a
 * pause behind on purpose, destroys its runtime and expects everything to be empty, then builds a
 * second game and compares it with the first. The other writes statics without any game and
 * expects a new session to clear them. Two lists of probes hide the differing event and manager
 * types behind plain functions, so that the same loops can check them all.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/SoundPlayer.h"
#include "game/Bullet/BulletManager.h"
#include "game/Coins/CoinController.h"
#include "game/Coins/MoneyManager.h"
#include "game/Drops/DropManager.h"
#include "game/Enemy/EnemyController.h"
#include "game/Enemy/EnemyManager.h"
#include "game/Enemy/EnemyMovement.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SceneBuilder.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/InputManager.h"
#include "game/Systems/LoadManager.h"
#include "game/Systems/Onboarding/OnboardingManager.h"
#include "game/Systems/PathManager.h"
#include "game/Systems/TimeManager.h"
#include "game/Systems/WaveManager.h"
#include "game/Tower/TowerManager.h"
#include "game/UI/Starter/WaveStarter.h"
#include "game/UI/UIManager.h"
#include "game/UI/Views/ViewManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One static event of the game: how many handlers it has, and a way to leave one behind.
struct EventProbe {
    const char* name;
    std::function<size_t()> handlers;
    // Returns a plain connection rather than a scoped one, so dropping it does not take the
    // handler off and only the game's own cleanup can.
    std::function<engine::Connection()> leaveHandler;
};

// Wraps an event of any argument list in functions without arguments. The event is captured by
// reference, which holds because the probed events are static and outlive every probe; the handler
// left behind does nothing.
template <class... Args>
EventProbe Probe(const char* name, engine::Event<Args...>& event) {
    return {name, [&event] { return event.HandlerCount(); },
            [&event] { return event.Subscribe([](Args...) {}); }};
}

// The tests see only the events named here, so a new static event needs a line of its own to be
// covered.
std::vector<EventProbe> EveryStaticEvent() {
    return {
        Probe("WaveManager::OnWaveStarted", WaveManager::OnWaveStarted),
        Probe("WaveManager::OnWaveEnded", WaveManager::OnWaveEnded),
        Probe("WaveManager::OnButtonPressed", WaveManager::OnButtonPressed),
        Probe("WaveManager::OnWaveChangedByEditor", WaveManager::OnWaveChangedByEditor),
        Probe("EnemyController::OnEnemyDeath", EnemyController::OnEnemyDeath),
        Probe("EnemyController::OnPathEndReached", EnemyController::OnPathEndReached),
        Probe("EnemyController::OnDeathAnimationFinished",
              EnemyController::OnDeathAnimationFinished),
        Probe("EnemyMovement::OnLosePointReached", EnemyMovement::OnLosePointReached),
        Probe("MoneyManager::OnMoneyUpdated", Coins::MoneyManager::OnMoneyUpdated),
        Probe("CoinController::OnTargetReached", Coins::CoinController::OnTargetReached),
        Probe("SlotController::OnSlotStateChanged", SlotController::OnSlotStateChanged),
        Probe("SlotController::OnSlotClicked", SlotController::OnSlotClicked),
        Probe("SlotManager::OnFreeTowerSlotChanged", SlotManager::OnFreeTowerSlotChanged),
        Probe("SlotManager::OnFreePowerupSlotChanged", SlotManager::OnFreePowerupSlotChanged),
        Probe("SlotManager::OnFreeTowerSlotCountChanged", SlotManager::OnFreeTowerSlotCountChanged),
        Probe("SlotManager::OnSlotPriceChanged", SlotManager::OnSlotPriceChanged),
        Probe("TowerManager::OnTowerCountChanged", TowerManager::OnTowerCountChanged),
        Probe("TowerManager::OnCurrentTierChanged", TowerManager::OnCurrentTierChanged),
        Probe("TowerManager::OnTowerPriceChanged", TowerManager::OnTowerPriceChanged),
        Probe("TowerManager::OnTowerDropCountChanged", TowerManager::OnTowerDropCountChanged),
        Probe("TowerManager::OnTowerAdded", TowerManager::OnTowerAdded),
        Probe("DropManager::OnTowerDropSpawned", Drops::DropManager::OnTowerDropSpawned),
        Probe("DropManager::OnPowerupDropSpawned", Drops::DropManager::OnPowerupDropSpawned),
        Probe("WaveStarter::OnOpened", UI::Starter::WaveStarter::OnOpened),
        Probe("WaveStarter::OnFinished", UI::Starter::WaveStarter::OnFinished),
        Probe("SoundPlayer::OnPlayingFinished", SoundPlayer::OnPlayingFinished),
    };
}

// One manager's Instance() and the component of that kind the scene built on the object of its
// name.
struct InstanceProbe {
    const char* name;
    std::function<const void*()> instance;
    std::function<const void*(const engine::Runtime&)> built;
};

// The name serves both as the label in failures and as the scene object to look up, so it must
// match the object's name exactly. Both functions turn a pointer to T into an untyped one, so the
// two addresses are equal when the instance is the component built in that runtime, and managers
// of different types fit into one list.
template <class T>
InstanceProbe Instance(const char* name) {
    return {name, [] { return static_cast<const void*>(T::Instance()); },
            [name](const engine::Runtime& runtime) -> const void* {
                engine::SceneObject* object = runtime.FindObject(name);
                return object != nullptr ? object->GetComponent<T>() : nullptr;
            }};
}

std::vector<InstanceProbe> EveryInstance() {
    return {
        Instance<LoadManager>("LoadManager"),        Instance<InputManager>("InputManager"),
        Instance<ViewManager>("ViewManager"),        Instance<UIManager>("UIManager"),
        Instance<AudioManager>("AudioManager"),      Instance<EnemyManager>("EnemyManager"),
        Instance<WaveManager>("WaveManager"),        Instance<BulletManager>("BulletManager"),
        Instance<SlotManager>("SlotManager"),        Instance<TowerManager>("TowerManager"),
        Instance<Drops::DropManager>("DropManager"), Instance<Coins::MoneyManager>("MoneyManager"),
    };
}

// The designers' game, built and played for a few frames in a runtime of its own.
class Game {
public:
    explicit Game(bool cheats) {
        auto loaded = GameContent::Load(TIERFALL_CONTENT_DIR);
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        content_ = std::make_unique<GameContent>(std::move(loaded.Value()));
        // Set before the scene is built, because the build takes its load manager settings from
        // this content.
        content_->loadManager.cheatsEnabled = cheats;
        std::string error;
        EXPECT_TRUE(sprites_.LoadFolder(std::string(TIERFALL_CONTENT_DIR) + "/sprites", &error))
            << error;
        runtime_ = std::make_unique<engine::Runtime>(engine::RuntimeOptions{.echoLog = false});
        SceneBuilder(*runtime_, *content_, sprites_).BuildGameScene();
        // Half a second of play, so that the components have started and made their subscriptions
        // before a test counts handlers.
        for (int frame = 0; frame < 30; ++frame) {
            runtime_->Step(kFrame);
        }
    }

    engine::Runtime& Runtime() { return *runtime_; }
    // Destroys the runtime, and with it the scene, while the rest of this object stays, so a test
    // can look at the statics right after the end of a game. Runtime() must not be called
    // afterwards, since it would dereference a null pointer.
    void TearDown() { runtime_.reset(); }

private:
    // The scene is built from references to the content and the sprites. Members are destroyed in
    // reverse order, so the runtime, declared last, goes first while both still exist.
    std::unique_ptr<GameContent> content_;
    engine::SpriteCatalog sprites_;
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace

TEST(GameSessionTest, ASecondGameFindsNoHandlerInstanceOrValueOfTheFirst) {
    const std::vector<EventProbe> events = EveryStaticEvent();
    const std::vector<InstanceProbe> instances = EveryInstance();
    std::vector<size_t> handlersOfAGame;
    std::vector<engine::Connection> leftBehind;
    {
        Game first(/*cheats=*/true);
        for (const InstanceProbe& probe : instances) {
            EXPECT_NE(probe.instance(), nullptr) << probe.name;
        }
        for (const EventProbe& probe : events) {
            // The count is taken before the extra handler is added; the other way round each
            // number would be one too high for the comparison with the second game.
            handlersOfAGame.push_back(probe.handlers());
            // Handlers that nothing of the first game will take off again.
            leftBehind.push_back(probe.leaveHandler());
        }
        int holder = 0;
        // Any address can hold the pause. This one is never released, so only the end of the game
        // can remove it.
        TimeManager::Pause(&holder);
        // These values must be set while the game runs, or finding them cleared after the teardown
        // would prove nothing.
        EXPECT_TRUE(LoadManager::CheatsEnabled());
        EXPECT_GT(PathManager::Path().Length(), 0.0f);
        first.TearDown();

        // Between the games: nothing of the first is left.
        for (const InstanceProbe& probe : instances) {
            EXPECT_EQ(probe.instance(), nullptr) << probe.name;
        }
        for (const EventProbe& probe : events) {
            EXPECT_EQ(probe.handlers(), 0u) << probe.name;
        }
        // A left handler has to be disconnected as seen from its own side too, not merely missing
        // from the event's count.
        for (const engine::Connection& connection : leftBehind) {
            EXPECT_FALSE(connection.Connected());
        }
        EXPECT_EQ(TimeManager::HolderCount(), 0u);
        EXPECT_FALSE(LoadManager::CheatsEnabled());
        EXPECT_EQ(PathManager::Path().Length(), 0.0f);
        EXPECT_EQ(PathManager::SpawnDistance(), 0.0f);
        EXPECT_EQ(PathManager::LoseDistance(), 0.0f);
        EXPECT_EQ(EnemyMovement::LosePointDistance, 0.0f);
        EXPECT_EQ(EnemyMovement::EndPointDistance, 0.0f);
    }

    // Built the same way, so that it subscribes as the first did.
    Game second(/*cheats=*/true);
    for (const InstanceProbe& probe : instances) {
        EXPECT_EQ(probe.instance(), probe.built(second.Runtime())) << probe.name;
    }
    // The counts were stored in the order of the probes, so index i means the same event in both
    // games. A higher count than before would be a handler carried over from the first game, a
    // lower one a subscription the second game failed to make.
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].handlers(), handlersOfAGame[i]) << events[i].name;
    }
    EXPECT_EQ(TimeManager::HolderCount(), 0u);
    // The pause left by the first game must not stop the clock of this one.
    EXPECT_EQ(second.Runtime().GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(EnemyMovement::LosePointDistance, PathManager::LoseDistance());
    EXPECT_EQ(EnemyMovement::EndPointDistance, PathManager::Path().Length());
}

TEST(GameSessionTest, StaticsSetOutsideAnyGameAreClearedWhenASessionBegins) {
    // Statics written outside any game (as a unit test does) are the next session's to clear.
    int holder = 0;
    // The runtime comes first and the statics are dirtied after it, so it is the session component
    // that has to clear them. No frame is stepped, which means the clearing must happen while the
    // component is being added.
    engine::Runtime runtime({.echoLog = false});
    TimeManager::Pause(&holder);
    EnemyMovement::LosePointDistance = 12.0f;
    engine::Connection stray = WaveManager::OnWaveStarted.Subscribe([] {});
    runtime.CreateObject("Game Session").AddComponent<GameSession>();
    EXPECT_EQ(TimeManager::HolderCount(), 0u);
    EXPECT_EQ(EnemyMovement::LosePointDistance, 0.0f);
    EXPECT_FALSE(stray.Connected());
    EXPECT_EQ(GameSession::Current(),
              runtime.FindObject("Game Session")->GetComponent<GameSession>());
}
