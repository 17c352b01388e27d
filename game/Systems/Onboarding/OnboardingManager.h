// The guided first play: a script of steps, each waiting for a game event (a box bought, a box
// landed, a tower in its slot, a wave banner closed), then, after a designer wait, pointing at the
// next thing to do with the hand and the spotlight, showing a tutorial text and unlocking exactly
// the control the player needs. It also starts normal play on every later start. A system
// manager, initialized right after LoadManager: a first play (or one whose onboarding was left
// unfinished) wipes the saved data, before any other manager reads it.
//
// Saved keys, owned here: "Onboarding" is 1 once the main onboarding is done (at the start of the
// second wave), "PowerupOnboarding" 1 once the first powerup has reached its slot.
#pragma once

#include <array>
#include <optional>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/Systems/GameSession.h"
#include "game/Systems/Manager.h"
#include "game/Systems/Onboarding/OnboardingSettings.h"

class OnboardingPointer;
class OnboardingSpotlight;
class SlotController;
class TowerController;
class Trash;
class TutorialText;

namespace Drops {
class DropController;
}
namespace Powerups {
class PowerupController;
}
namespace UI::Buttons {
class BuyTowerButton;
}
namespace UI::Starter {
class WaveStarter;
}
namespace engine {
class SceneObject;
}

class OnboardingManager : public Manager {
public:
    static constexpr const char* SaveKey = "Onboarding";
    static constexpr const char* PowerupKey = "PowerupOnboarding";

    // The scene objects the script leads the player through. Every one must be there.
    struct Parts {
        OnboardingPointer* pointer = nullptr;
        OnboardingSpotlight* spotlight = nullptr;
        engine::SceneObject* onboardingCanvas = nullptr;
        UI::Buttons::BuyTowerButton* buyTowerButton = nullptr;
        SlotController* firstSlot = nullptr;
        SlotController* targetSlot = nullptr;
        SlotController* lockedSlot = nullptr;
        UI::Starter::WaveStarter* waveStarter = nullptr;
        Trash* trash = nullptr;
        engine::SceneObject* tutorialButton = nullptr;
        // In the order of OnboardingSettings::TextIndex.
        std::array<TutorialText*, OnboardingSettings::TextCount> texts{};

        // The name of the first part missing, or null when every part is there.
        const char* Missing() const;
    };

    // The settings must outlive the manager.
    OnboardingManager(const OnboardingScriptSettings& settings, Parts parts);
    ~OnboardingManager() override;

    static OnboardingManager* Instance() { return instance_; }
    // A script runs: from the start of the main onboarding to its step 17, and from the first
    // powerup's drop to the end of the powerup onboarding.
    static bool IsActive() { return isActive_; }
    // The powerup side calls it just before it drops the first powerup of the game, so that box
    // too lands where the hand can show it.
    static void ExpectPowerup() { isActive_ = true; }

    void Initialize() override;
    // The first frame starts the main onboarding, or normal play when it is done.
    void Start() override;

    // The last step of the main onboarding that has run (0 before the first, 18 at the end).
    int MainStep() const { return mainStep_; }
    // The last step of the powerup onboarding that has run in this game (0 before P1, 8 once
    // its closing actions are done).
    int PowerupStep() const { return powerupStep_; }
    // Game seconds (scaled time) at which the main onboarding was completed in this game, if it
    // was.
    std::optional<double> CompletedAt() const { return completedAt_; }
    const Parts& GetParts() const { return parts_; }

private:
    void SkipOnboarding();
    void ShowOnboarding();
    void HideOnboarding();
    void BeginOnboarding();
    void PrepareOnboarding();
    void PrepareGameplay();
    void FinishOnboarding();

    TutorialText& TextOf(OnboardingSettings::TextIndex index) const;
    void SetTowerPickUp(TowerController* tower, bool set) const;
    void HideHints();

    // The main onboarding, in its order.
    engine::Routine IntroRoutine();
    void OnIntroTextClosed();
    engine::Routine OfferFirstTower();
    void FirstTowerDropPurchased(Drops::DropController* drop);
    void OnFirstDropLanded();
    engine::Routine OfferFirstBox();
    void OnFirstTowerSpawned(TowerController* tower);
    void OnFirstTowerMovedToSlot();
    engine::Routine OfferFirstMove();
    void OnFirstTowerSlotChanged(SlotController* slot);
    void OnFirstTowerDragCompleted();
    engine::Routine StartFirstWave();
    void OnFirstWaveEnded();
    engine::Routine OfferSecondTower();
    void SecondTowerDropPurchased(Drops::DropController* drop);
    void SecondDropLanded();
    engine::Routine OfferSecondBox();
    void OnSecondTowerSpawned(TowerController* tower);
    void OnSecondTowerMovedToSlot();
    engine::Routine OfferMerge();
    void OnTowersMerged();
    engine::Routine OpenWaveStarter();
    void OnWaveStarterOpened();
    void OnWaveStarterFinished();
    void OnSecondWaveStarted();

    // The powerup onboarding, in its order.
    void CheckPowerupDrop(Drops::DropController* drop);
    void OnPowerupDropLanded();
    engine::Routine OfferPowerupBox();
    void OnFirstPowerupSpawned(Powerups::PowerupController* powerup);
    void OnFirstPowerupMovedToSlot(SlotController* slot);
    engine::Routine OfferPowerupMove();
    void OnFirstPowerupSlotChanged(SlotController* slot);
    engine::Routine ShowMovePowerupsText();
    engine::Routine ShowMovePowerupsAnimation();
    void FinishPowerupOnboarding();
    void PrepareOnboardingForPowerup();
    void CheckTowerDrop(Drops::DropController* drop);
    void SetPowerupPickUp(bool set) const;

    // Shared by the two purchases and the two boxes.
    void LockPurchase(Drops::DropController* drop, OnboardingSettings::TextIndex text);
    void OfferBox(OnboardingSettings::TextIndex text);
    void SubscribeWaveEnd();
    void DisconnectWaveEnd();

    static inline SessionValue<OnboardingManager*> instance_{nullptr};
    static inline SessionValue<bool> isActive_{false};

    const OnboardingScriptSettings& settings_;
    Parts parts_;
    bool skipOnboarding_;
    // Every part is there, so the script can run.
    bool playable_ = true;
    int mainStep_ = 0;
    int powerupStep_ = 0;
    std::optional<double> completedAt_;
    Drops::DropController* drop_ = nullptr;
    TowerController* tower1_ = nullptr;
    TowerController* tower2_ = nullptr;
    Drops::DropController* powerupDrop_ = nullptr;
    Powerups::PowerupController* firstPowerup_ = nullptr;

    engine::ScopedConnection introHidden_;
    engine::ScopedConnection towerDropSpawned_;
    engine::ScopedConnection dropLanded_;
    engine::ScopedConnection towerAdded_;
    engine::ScopedConnection movedToSlot_;
    engine::ScopedConnection slotChanged_;
    engine::ScopedConnection dragCompleted_;
    engine::ScopedConnection mergeCompleted_;
    // The first wave's end: the completed banner's close, and the sound ways on that the script
    // adds (a failed wave, a loop without banners).
    engine::ScopedConnection waveCompletedClosed_;
    engine::ScopedConnection waveFailedClosed_;
    engine::ScopedConnection waveEndedWithoutBanner_;
    engine::ScopedConnection starterOpened_;
    engine::ScopedConnection starterFinished_;
    engine::ScopedConnection secondWaveStarted_;
    engine::ScopedConnection powerupDropSpawned_;
    engine::ScopedConnection towerDropDuringPowerup_;
    engine::ScopedConnection powerupDropLanded_;
    engine::ScopedConnection powerupAdded_;
    engine::ScopedConnection powerupMovedToSlot_;
    engine::ScopedConnection powerupSlotChanged_;
};
