// A game scene built from the shipped content and art for drop box tests: waves off so no enemy
// gets in the way, the saved keys given up front (or a save file shared with an earlier game, to
// play a restart), taps at world points through the event system, and the board filled on
// demand.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/SqliteStore.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/SoundPlayer.h"
#include "game/Drops/DropController.h"
#include "game/Drops/DropManager.h"
#include "game/Scene/GameContent.h"
#include "game/Scene/SceneBuilder.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerManager.h"
#include "tests/support/PastOnboarding.h"

class DropGame {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    static GameContent LoadContent() {
        auto loaded = GameContent::Load(TIERFALL_CONTENT_DIR);
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
        GameContent content = std::move(loaded.Value());
        content.loadManager.resetDataOnNewBuild = false;
        content.waveManager.enable = false;
        content.waveManager.showWaveScreens = false;
        return content;
    }

    // A game over an in-memory store holding `saved`.
    explicit DropGame(const std::map<std::string, int>& saved = {})
        : DropGame(LoadContent(), MemoryStoreWith(saved)) {}
    // A game of the content as `tune` changed it, over an empty in-memory store.
    explicit DropGame(const std::function<void(GameContent&)>& tune)
        : DropGame(Tuned(tune), MemoryStoreWith({})) {}
    DropGame(const std::function<void(GameContent&)>& tune, const std::map<std::string, int>& saved)
        : DropGame(Tuned(tune), MemoryStoreWith(saved)) {}
    // A game over the save file (a restart when an earlier game wrote it).
    struct SaveFile {
        std::filesystem::path path;
    };
    explicit DropGame(const SaveFile& saveFile)
        : DropGame(LoadContent(), OpenFile(saveFile.path)) {}
    DropGame(const std::function<void(GameContent&)>& tune, const SaveFile& saveFile)
        : DropGame(Tuned(tune), OpenFile(saveFile.path)) {}

    engine::Runtime& Runtime() { return *runtime_; }
    const GameContent& Content() const { return content_; }
    Drops::DropManager& Drops() { return *Drops::DropManager::Instance(); }
    TowerManager& Towers() { return *TowerManager::Instance(); }
    SlotManager& Slots() { return *SlotManager::Instance(); }
    engine::PreferenceStore& Prefs() { return runtime_->Prefs(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            runtime_->Step(kFrame);
        }
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 60 * 30) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            runtime_->Step(kFrame);
        }
        return done();
    }
    bool StepUntilLanded(const Drops::DropController& drop) {
        return StepUntil([&] { return !drop.IsFalling(); });
    }

    // A tap (down and up in one frame) at a world point.
    void Tap(engine::Vector2 world) {
        driver_->PointerDownWorld(world);
        driver_->PointerUpWorld(world);
        Step();
    }
    // A finger pressed at one point, moved to the other in six frames, held there a frame and
    // lifted (`lift` false leaves it held).
    void Drag(engine::Vector2 from, engine::Vector2 to, bool lift = true) {
        driver_->PointerDownWorld(from);
        Step();
        for (int step = 1; step <= 6; ++step) {
            driver_->PointerMoveWorld(from + (to - from) * (static_cast<float>(step) / 6.0f));
            Step();
        }
        Step();
        if (lift) {
            Release(to);
        }
    }
    void Release(engine::Vector2 at) {
        driver_->PointerUpWorld(at);
        Step();
    }
    // On the crate of the box, wherever it is now.
    void TapBox(const Drops::DropController& drop) {
        Tap(drop.GetParts().itemPoint->Position().XY());
    }

    // Whether a sound player is playing the clip now.
    static bool IsSounding(std::string_view clip) {
        for (SoundPlayer* player : AudioManager::Instance()->ActiveSounds()) {
            const auto& source = player->Source();
            if (source.Clip() != nullptr && source.Clip()->Name() == clip && source.IsPlaying()) {
                return true;
            }
        }
        return false;
    }
    // Steps the frames; whether the clip sounded in any of them.
    bool SoundsWithin(std::string_view clip, int frames) {
        bool sounded = false;
        for (int i = 0; i < frames; ++i) {
            Step();
            sounded = sounded || IsSounding(clip);
        }
        return sounded;
    }

    // Once every active box has landed, lays them out in a row 2 units apart, so that a tap on
    // one finds no other.
    bool LandAndSpreadOut() {
        const auto& active = Drops().ActiveDrops();
        const bool landed = StepUntil([&] {
            for (const Drops::DropController* drop : active) {
                if (drop->IsFalling()) {
                    return false;
                }
            }
            return true;
        });
        for (size_t i = 0; i < active.size(); ++i) {
            active[i]->GetTransform().SetPosition({-4.0f + 2.0f * static_cast<float>(i), -1.0f});
        }
        Step();
        return landed;
    }

    // Takes every panel slot (as a powerup would) and closes every ground slot but the first
    // `freeGround` free ones.
    void FillBoard(int freeGround) {
        for (SlotController* slot : Slots().ActiveSlots()) {
            if (slot->Type() == SlotType::ImageUI) {
                slot->ChangeState(SlotState::Occupied);
            } else if (slot->State() == SlotState::Free) {
                if (freeGround > 0) {
                    --freeGround;
                } else {
                    slot->ChangeState(SlotState::Locked);
                }
            }
        }
        Step();
    }

private:
    static std::unique_ptr<engine::PreferenceStore> MemoryStoreWith(
        const std::map<std::string, int>& saved) {
        auto store = std::make_unique<engine::MemoryStore>();
        for (const auto& [key, value] : saved) {
            store->SetInt(key, value);
        }
        return store;
    }
    static std::unique_ptr<engine::PreferenceStore> OpenFile(const std::filesystem::path& file) {
        std::string error;
        std::unique_ptr<engine::PreferenceStore> store = engine::SqliteStore::Open(file, error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    static GameContent Tuned(const std::function<void(GameContent&)>& tune) {
        GameContent content = LoadContent();
        tune(content);
        return content;
    }

    DropGame(GameContent content, std::unique_ptr<engine::PreferenceStore> store)
        : content_(std::move(content)) {
        std::string error;
        EXPECT_TRUE(sprites_.LoadFolder(std::string(TIERFALL_CONTENT_DIR) + "/sprites", &error))
            << error;
        runtime_ = std::make_unique<engine::Runtime>(
            engine::RuntimeOptions{.echoLog = false, .store = std::move(store)});
        EXPECT_EQ(runtime_->Audio().LoadContent(std::filesystem::path(TIERFALL_CONTENT_DIR) /
                                                "sounds" / "sounds.json"),
                  "");
        driver_ = std::make_unique<engine::InputDriver>(runtime_->Input());
        PastOnboarding::Mark(runtime_->Prefs());
        SceneBuilder(*runtime_, content_, sprites_).BuildGameScene();
    }

    GameContent content_;
    engine::SpriteCatalog sprites_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::InputDriver> driver_;
};
