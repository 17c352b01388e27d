#include "game/Systems/Onboarding/OnboardingManager.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/PreferenceStore.h"
#include "game/Drops/DropController.h"
#include "game/Drops/DropManager.h"
#include "game/Powerups/PowerupAnimator.h"
#include "game/Powerups/PowerupController.h"
#include "game/Powerups/PowerupDragger.h"
#include "game/Powerups/PowerupManager.h"
#include "game/Slot/SlotController.h"
#include "game/Slot/SlotManager.h"
#include "game/Slot/SlotState.h"
#include "game/Systems/LoadManager.h"
#include "game/Systems/Onboarding/OnboardingPointer.h"
#include "game/Systems/Onboarding/OnboardingSpotlight.h"
#include "game/Systems/Onboarding/TutorialText.h"
#include "game/Systems/TimeManager.h"
#include "game/Systems/WaveManager.h"
#include "game/Tower/TowerAnimator.h"
#include "game/Tower/TowerController.h"
#include "game/Tower/TowerDragger.h"
#include "game/Tower/TowerManager.h"
#include "game/UI/Buttons/BuyTowerButton.h"
#include "game/UI/Starter/WaveStarter.h"
#include "game/UI/Trash.h"
#include "game/UI/Views/ViewManager.h"
#include "game/UI/Views/ViewScript.h"

namespace {

engine::PreferenceStore& Prefs() {
    return engine::Runtime::Current().Prefs();
}

ViewScript* GetView(ViewType type) {
    ViewManager* views = ViewManager::Instance();
    return views != nullptr ? views->GetView(type) : nullptr;
}

// Whether the wave loop opens its banner of that type at the turns of the loop.
bool ShowsWaveView(ViewType type) {
    const WaveManager* waves = WaveManager::Instance();
    return waves != nullptr && waves->ShowsWaveScreens() && GetView(type) != nullptr;
}

}  // namespace

using TextId = OnboardingSettings::TextIndex;

const char* OnboardingManager::Parts::Missing() const {
    const std::pair<const void*, const char*> named[] = {
        {pointer, "pointer"},
        {spotlight, "spotlight"},
        {onboardingCanvas, "onboardingCanvas"},
        {buyTowerButton, "buyTowerButton"},
        {firstSlot, "firstSlot"},
        {targetSlot, "targetSlot"},
        {lockedSlot, "lockedSlot"},
        {waveStarter, "waveStarter"},
        {trash, "trash"},
        {tutorialButton, "tutorialButton"},
    };
    for (const auto& [part, name] : named) {
        if (part == nullptr) {
            return name;
        }
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == nullptr) {
            return OnboardingSettings::kTextNames[i];
        }
    }
    return nullptr;
}

OnboardingManager::OnboardingManager(const OnboardingScriptSettings& settings, Parts parts)
    : settings_(settings), parts_(parts), skipOnboarding_(settings.skipOnboarding) {}

OnboardingManager::~OnboardingManager() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void OnboardingManager::Initialize() {
    instance_ = this;
    isActive_ = false;
    engine::PreferenceStore& prefs = Prefs();
    // The scene builder makes every part; a scene without one cannot lead a player, and plays
    // without the onboarding rather than stopping at the missing piece.
    if (const char* missing = parts_.Missing()) {
        engine::Runtime::Current().GetLog().Error(
            std::string("OnboardingManager: the scene has no ") + missing +
            "; play starts without the onboarding");
        playable_ = false;
        return;
    }
    if (LoadManager::CheatsEnabled()) {
        skipOnboarding_ = true;
    }
    // The designers' reset wins over the skip: with both, the onboarding runs again.
    if (settings_.resetOnboarding) {
        prefs.SetInt(SaveKey, 0);
        prefs.SetInt(PowerupKey, 0);
        if (skipOnboarding_) {
            return;
        }
    } else if (skipOnboarding_) {
        prefs.SetInt(SaveKey, 1);
        prefs.SetInt(PowerupKey, 1);
        return;
    }
    // A first play, or one whose main onboarding was left unfinished, starts from empty data.
    if (prefs.GetInt(SaveKey, 0) == 0) {
        if (LoadManager* load = LoadManager::Instance()) {
            load->DeleteAllAndSetBuildCode();
        }
    }
    // The powerup onboarding waits for the first powerup box of the game (a box saved unopened
    // falls again at start and arms it just the same).
    if (prefs.GetInt(PowerupKey, 0) != 0) {
        return;
    }
    powerupDropSpawned_ = Drops::DropManager::OnPowerupDropSpawned.Subscribe(
        [this](Drops::DropController* drop) { CheckPowerupDrop(drop); });
}

void OnboardingManager::Start() {
    if (!playable_ || Prefs().GetInt(SaveKey, 0) != 0) {
        SkipOnboarding();
    } else {
        BeginOnboarding();
    }
}

// ---- Normal play ----

void OnboardingManager::SkipOnboarding() {
    WaveManager* waves = WaveManager::Instance();
    if (parts_.waveStarter != nullptr) {
        parts_.waveStarter->SetupWaveEvent();
    } else if (waves != nullptr) {
        // Without a starter nothing would ever start the next wave, so the loop goes on itself.
        waves->SetStartsNextWaveItself(true);
    }
    if (waves != nullptr) {
        waves->BeginSpawnWave();
    }
    if (SlotManager* slots = SlotManager::Instance()) {
        slots->SetTowerDraggableOnAll(true);
    }
    if (parts_.trash != nullptr) {
        parts_.trash->Enable();
    }
    // The plot kept hidden through the first play is shown at its end (step 18); a game closed
    // in the moments between the saved completion (step 17) and that end kept it hidden in the
    // store, and without it no plot could ever be bought. It is hidden for no other reason.
    if (parts_.lockedSlot != nullptr && parts_.lockedSlot->State() == SlotState::Hidden) {
        parts_.lockedSlot->Show();
    }
    HideOnboarding();
}

void OnboardingManager::ShowOnboarding() {
    parts_.onboardingCanvas->SetActive(true);
}

void OnboardingManager::HideOnboarding() {
    if (parts_.onboardingCanvas != nullptr) {
        parts_.onboardingCanvas->SetActive(false);
    }
}

// ---- Main onboarding ----

void OnboardingManager::BeginOnboarding() {
    isActive_ = true;
    PrepareOnboarding();
    StartRoutine(IntroRoutine());
}

// Nothing may be bought, binned or unlocked yet; the wave loop and the starter wait for the script.
void OnboardingManager::PrepareOnboarding() {
    ShowOnboarding();
    parts_.buyTowerButton->SetInteractable(false);
    parts_.tutorialButton->SetActive(false);
    parts_.lockedSlot->Hide();
    parts_.trash->Disable();
}

// Step 1.
engine::Routine OnboardingManager::IntroRoutine() {
    co_await engine::WaitSeconds{settings_.startDelay};
    mainStep_ = 1;
    parts_.spotlight->SetToCenter();
    TextOf(TextId::IntroText).Show();
    co_await engine::WaitSeconds{settings_.introWaitTime};
    introHidden_ =
        TextOf(TextId::IntroText).OnTextHidden.Subscribe([this] { OnIntroTextClosed(); });
    TextOf(TextId::IntroText).Hide();
    parts_.spotlight->Hide();
}

// Step 2.
void OnboardingManager::OnIntroTextClosed() {
    introHidden_.Disconnect();
    StartRoutine(OfferFirstTower());
}

engine::Routine OnboardingManager::OfferFirstTower() {
    co_await engine::WaitSeconds{settings_.beforeFirstBuyWait};
    mainStep_ = 2;
    parts_.pointer->ButtonAnimation();
    parts_.spotlight->SetToButton();
    TextOf(TextId::FirstTowerText).Show();
    parts_.buyTowerButton->SetOnboardingLock(false);
    parts_.buyTowerButton->SetInteractable(true);
    towerDropSpawned_ = Drops::DropManager::OnTowerDropSpawned.Subscribe(
        [this](Drops::DropController* drop) { FirstTowerDropPurchased(drop); });
}

// Step 3.
void OnboardingManager::FirstTowerDropPurchased(Drops::DropController* drop) {
    towerDropSpawned_.Disconnect();
    mainStep_ = 3;
    LockPurchase(drop, TextId::FirstTowerText);
    dropLanded_ = drop->OnLandedEvent.Subscribe([this] { OnFirstDropLanded(); });
}

// Step 4.
void OnboardingManager::OnFirstDropLanded() {
    dropLanded_.Disconnect();
    StartRoutine(OfferFirstBox());
}

engine::Routine OnboardingManager::OfferFirstBox() {
    co_await engine::WaitSeconds{settings_.dropLandedDelay};
    mainStep_ = 4;
    OfferBox(TextId::OpenBoxText);
    towerAdded_ = TowerManager::OnTowerAdded.Subscribe(
        [this](TowerController* tower) { OnFirstTowerSpawned(tower); });
}

// Step 5.
void OnboardingManager::OnFirstTowerSpawned(TowerController* tower) {
    towerAdded_.Disconnect();
    mainStep_ = 5;
    HideHints();
    TextOf(TextId::OpenBoxText).Hide();
    tower1_ = tower;
    movedToSlot_ = tower->Animator().OnMovedToSlot.Subscribe(
        [this](SlotController*) { OnFirstTowerMovedToSlot(); });
}

// Step 6. The script takes for granted that bought towers arrive in firstSlot, the board's first
// free tower place, and points every drag from there.
void OnboardingManager::OnFirstTowerMovedToSlot() {
    movedToSlot_.Disconnect();
    mainStep_ = 6;
    SlotManager::Instance()->SetTowerDraggableOnAll(false);
    SetTowerPickUp(tower1_, false);
    StartRoutine(OfferFirstMove());
}

engine::Routine OnboardingManager::OfferFirstMove() {
    co_await engine::WaitSeconds{settings_.towerMovedToSlotDelay};
    parts_.pointer->DragAnimation(parts_.firstSlot->GetTransform(),
                                  parts_.targetSlot->GetTransform());
    parts_.spotlight->SetToDrag();
    TextOf(TextId::MoveTowerText).Show();
    parts_.firstSlot->SetTowerDraggable(true);
    parts_.targetSlot->SetTowerDraggable(true);
    SetTowerPickUp(tower1_, true);
    slotChanged_ = tower1_->OnSlotChanged.Subscribe(
        [this](SlotController* slot) { OnFirstTowerSlotChanged(slot); });
}

// Step 7: only the move onto targetSlot counts; a tower put back keeps the script waiting.
void OnboardingManager::OnFirstTowerSlotChanged(SlotController* slot) {
    if (slot != parts_.targetSlot) {
        return;
    }
    slotChanged_.Disconnect();
    mainStep_ = 7;
    HideHints();
    TextOf(TextId::MoveTowerText).Hide();
    parts_.firstSlot->SetTowerDraggable(false);
    dragCompleted_ =
        tower1_->Dragger().OnDraggingCompleted.Subscribe([this] { OnFirstTowerDragCompleted(); });
}

// Step 8.
void OnboardingManager::OnFirstTowerDragCompleted() {
    dragCompleted_.Disconnect();
    mainStep_ = 8;
    SetTowerPickUp(tower1_, false);
    StartRoutine(StartFirstWave());
}

engine::Routine OnboardingManager::StartFirstWave() {
    co_await engine::WaitSeconds{settings_.firstWaveDelay};
    WaveManager::Instance()->BeginSpawnWave();
    SubscribeWaveEnd();
}

// The script goes on when the wave-completed banner has closed. Two more ways on keep a first
// play from being stuck here for good: a failed first wave goes on once its view has closed (the
// starter is not set up yet, so nothing else would ever start another wave; with the second
// tower the next try is stronger), and a loop that shows no banners goes on at the wave's end.
void OnboardingManager::SubscribeWaveEnd() {
    if (ShowsWaveView(ViewType::WaveCompleted) && ShowsWaveView(ViewType::WaveFailed)) {
        waveCompletedClosed_ = GetView(ViewType::WaveCompleted)->OnViewClosed.Subscribe([this] {
            OnFirstWaveEnded();
        });
        waveFailedClosed_ =
            GetView(ViewType::WaveFailed)->OnViewClosed.Subscribe([this] { OnFirstWaveEnded(); });
    } else {
        waveEndedWithoutBanner_ =
            WaveManager::OnWaveEnded.Subscribe([this] { OnFirstWaveEnded(); });
    }
}

void OnboardingManager::DisconnectWaveEnd() {
    waveCompletedClosed_.Disconnect();
    waveFailedClosed_.Disconnect();
    waveEndedWithoutBanner_.Disconnect();
}

// Step 9.
void OnboardingManager::OnFirstWaveEnded() {
    DisconnectWaveEnd();
    mainStep_ = 9;
    parts_.buyTowerButton->SetOnboardingLock(false);
    StartRoutine(OfferSecondTower());
}

engine::Routine OnboardingManager::OfferSecondTower() {
    co_await engine::WaitSeconds{settings_.beforeSecondBuyDelay};
    parts_.buyTowerButton->SetInteractable(true);
    parts_.pointer->ButtonAnimation();
    parts_.spotlight->SetToButton();
    TextOf(TextId::SecondTowerText).Show();
    towerDropSpawned_ = Drops::DropManager::OnTowerDropSpawned.Subscribe(
        [this](Drops::DropController* drop) { SecondTowerDropPurchased(drop); });
}

// Step 10.
void OnboardingManager::SecondTowerDropPurchased(Drops::DropController* drop) {
    towerDropSpawned_.Disconnect();
    mainStep_ = 10;
    LockPurchase(drop, TextId::SecondTowerText);
    dropLanded_ = drop->OnLandedEvent.Subscribe([this] { SecondDropLanded(); });
}

// Step 11.
void OnboardingManager::SecondDropLanded() {
    dropLanded_.Disconnect();
    StartRoutine(OfferSecondBox());
}

engine::Routine OnboardingManager::OfferSecondBox() {
    co_await engine::WaitSeconds{settings_.dropLandedDelay};
    mainStep_ = 11;
    OfferBox(TextId::OpenBoxText);
    towerAdded_ = TowerManager::OnTowerAdded.Subscribe(
        [this](TowerController* tower) { OnSecondTowerSpawned(tower); });
}

// Step 12.
void OnboardingManager::OnSecondTowerSpawned(TowerController* tower) {
    towerAdded_.Disconnect();
    mainStep_ = 12;
    HideHints();
    TextOf(TextId::OpenBoxText).Hide();
    tower2_ = tower;
    movedToSlot_ = tower->Animator().OnMovedToSlot.Subscribe(
        [this](SlotController*) { OnSecondTowerMovedToSlot(); });
}

// Step 13. From step 7 on only targetSlot takes a dragged tower, so the second tower can only be
// merged onto the first.
void OnboardingManager::OnSecondTowerMovedToSlot() {
    movedToSlot_.Disconnect();
    mainStep_ = 13;
    SetTowerPickUp(tower2_, false);
    StartRoutine(OfferMerge());
}

engine::Routine OnboardingManager::OfferMerge() {
    co_await engine::WaitSeconds{settings_.towerMovedToSlotDelay};
    parts_.pointer->DragAnimation(parts_.firstSlot->GetTransform(),
                                  parts_.targetSlot->GetTransform());
    parts_.spotlight->SetToDrag();
    TextOf(TextId::MergeTowerText).Show();
    SetTowerPickUp(tower2_, true);
    mergeCompleted_ = tower2_->Dragger().OnMergingCompleted.Subscribe([this] { OnTowersMerged(); });
}

// Step 14.
void OnboardingManager::OnTowersMerged() {
    mergeCompleted_.Disconnect();
    mainStep_ = 14;
    SetTowerPickUp(tower2_, false);
    tower1_ = nullptr;
    HideHints();
    TextOf(TextId::MergeTowerText).Hide();
    StartRoutine(OpenWaveStarter());
}

// Step 15. The starter's events are subscribed before it is opened: a starter whose delays are
// skipped finishes inside OpenWithDelay, and that finish must not be missed.
engine::Routine OnboardingManager::OpenWaveStarter() {
    co_await engine::WaitSeconds{settings_.waveStarterDelay};
    mainStep_ = 15;
    starterOpened_ =
        UI::Starter::WaveStarter::OnOpened.Subscribe([this] { OnWaveStarterOpened(); });
    starterFinished_ =
        UI::Starter::WaveStarter::OnFinished.Subscribe([this] { OnWaveStarterFinished(); });
    parts_.waveStarter->SetupWaveEvent();
    parts_.waveStarter->OpenWithDelay();
}

// Step 16.
void OnboardingManager::OnWaveStarterOpened() {
    starterOpened_.Disconnect();
    mainStep_ = 16;
    parts_.pointer->StarterAnimation();
    parts_.spotlight->SetToStarter();
}

// Step 17. The wave loop starts the second wave on the same event and opens its banner only
// after the wait before a wave, so the next subscription is in place in time. A loop that shows
// no banners goes on at the wave's start instead, so the locks of the script still end.
void OnboardingManager::OnWaveStarterFinished() {
    starterFinished_.Disconnect();
    starterOpened_.Disconnect();
    mainStep_ = 17;
    HideHints();
    if (ShowsWaveView(ViewType::WaveStart)) {
        secondWaveStarted_ =
            GetView(ViewType::WaveStart)->OnViewOpened.Subscribe([this] { OnSecondWaveStarted(); });
    } else {
        secondWaveStarted_ =
            WaveManager::OnWaveStarted.Subscribe([this] { OnSecondWaveStarted(); });
    }
    FinishOnboarding();
}

void OnboardingManager::FinishOnboarding() {
    Prefs().SetInt(SaveKey, 1);
    isActive_ = false;
    completedAt_ = engine::Runtime::Current().GetTime().ScaledTime();
}

// Step 18.
void OnboardingManager::OnSecondWaveStarted() {
    secondWaveStarted_.Disconnect();
    mainStep_ = 18;
    PrepareGameplay();
}

void OnboardingManager::PrepareGameplay() {
    HideOnboarding();
    SlotManager::Instance()->SetTowerDraggableOnAll(true);
    SetTowerPickUp(tower2_, true);
    parts_.buyTowerButton->SetOnboardingLock(false);
    parts_.buyTowerButton->SetInteractable(true);
    parts_.tutorialButton->SetActive(true);
    parts_.lockedSlot->Show();
    parts_.trash->Enable();
}

// ---- Powerup onboarding ----

// P1: the first powerup box of the game has started to fall.
void OnboardingManager::CheckPowerupDrop(Drops::DropController* drop) {
    powerupDropSpawned_.Disconnect();
    powerupStep_ = 1;
    towerDropDuringPowerup_ = Drops::DropManager::OnTowerDropSpawned.Subscribe(
        [this](Drops::DropController* tower) { CheckTowerDrop(tower); });
    powerupDrop_ = drop;
    powerupDropLanded_ = drop->OnLandedEvent.Subscribe([this] { OnPowerupDropLanded(); });
    PrepareOnboardingForPowerup();
}

// P2: what appeared during the fall is locked too.
void OnboardingManager::OnPowerupDropLanded() {
    powerupDropLanded_.Disconnect();
    powerupStep_ = 2;
    PrepareOnboardingForPowerup();
    StartRoutine(OfferPowerupBox());
}

// P3. From here to the end the game is paused; every wait is in real time.
engine::Routine OnboardingManager::OfferPowerupBox() {
    co_await engine::WaitRealtime{settings_.firstPowerupDelay};
    powerupStep_ = 3;
    if (ViewManager* views = ViewManager::Instance()) {
        views->ForceCloseAll();
    }
    parts_.spotlight->SetToDrop(powerupDrop_->GetTransform());
    parts_.pointer->DropAnimation(powerupDrop_->GetTransform());
    TextOf(TextId::FirstPowerupText).Show();
    powerupDrop_->SetToUnscaledTime();
    powerupDrop_->SetInteractable(true);
    TimeManager::Pause(this);
    powerupAdded_ = Powerups::PowerupManager::OnPowerupAdded.Subscribe(
        [this](Powerups::PowerupController* powerup) { OnFirstPowerupSpawned(powerup); });
}

// P4.
void OnboardingManager::OnFirstPowerupSpawned(Powerups::PowerupController* powerup) {
    powerupAdded_.Disconnect();
    powerupStep_ = 4;
    TextOf(TextId::FirstPowerupText).Hide();
    HideHints();
    firstPowerup_ = powerup;
    SetPowerupPickUp(false);
    powerupMovedToSlot_ = powerup->Animator()->OnMovedToSlot.Subscribe(
        [this](SlotController* slot) { OnFirstPowerupMovedToSlot(slot); });
}

// P5: from now on a restart does not run the powerup onboarding again.
void OnboardingManager::OnFirstPowerupMovedToSlot(SlotController* slot) {
    powerupMovedToSlot_.Disconnect();
    powerupStep_ = 5;
    parts_.firstSlot = slot;
    Prefs().SetInt(PowerupKey, 1);
    StartRoutine(OfferPowerupMove());
}

engine::Routine OnboardingManager::OfferPowerupMove() {
    co_await engine::WaitRealtime{settings_.powerupMovedToSlotDelay};
    parts_.spotlight->SetToDrag();
    parts_.pointer->DragAnimation(parts_.firstSlot->GetTransform(),
                                  parts_.targetSlot->GetTransform());
    TextOf(TextId::ActivatePowerupText).Show();
    parts_.firstSlot->SetPowerupDraggable(true);
    parts_.targetSlot->SetPowerupDraggable(true);
    SetPowerupPickUp(true);
    powerupSlotChanged_ = firstPowerup_->OnSlotChanged.Subscribe(
        [this](SlotController* slot) { OnFirstPowerupSlotChanged(slot); });
}

// P6: only the move onto targetSlot counts.
void OnboardingManager::OnFirstPowerupSlotChanged(SlotController* slot) {
    if (slot != parts_.targetSlot) {
        return;
    }
    powerupSlotChanged_.Disconnect();
    powerupStep_ = 6;
    HideHints();
    TextOf(TextId::ActivatePowerupText).Hide();
    parts_.firstSlot->SetPowerupDraggable(false);
    parts_.targetSlot->SetPowerupDraggable(false);
    SetPowerupPickUp(false);
    StartRoutine(ShowMovePowerupsText());
    StartRoutine(ShowMovePowerupsAnimation());
}

// P7, which alone ends the script.
engine::Routine OnboardingManager::ShowMovePowerupsText() {
    co_await engine::WaitRealtime{settings_.movePowerupsTextDelay};
    powerupStep_ = 7;
    parts_.spotlight->SetToCenter();
    TextOf(TextId::MovePowerupsText).Show();
    co_await engine::WaitRealtime{settings_.movePowerupsTextShowTime};
    FinishPowerupOnboarding();
}

// P8, beside P7.
engine::Routine OnboardingManager::ShowMovePowerupsAnimation() {
    co_await engine::WaitRealtime{settings_.movePowerupsAnimationDelay};
    TextOf(TextId::MovePowerupsAnimation).Show();
    co_await engine::WaitRealtime{settings_.movePowerupsAnimationShowTime};
    TextOf(TextId::MovePowerupsAnimation).Hide();
}

// Closing actions of P7. The overlay stays on; its hand, spotlight and texts are hidden by now.
void OnboardingManager::FinishPowerupOnboarding() {
    parts_.spotlight->Hide();
    TextOf(TextId::MovePowerupsText).Hide();
    parts_.buyTowerButton->SetInteractable(true);
    parts_.tutorialButton->SetActive(true);
    SlotManager& slots = *SlotManager::Instance();
    slots.SetClickableOnAll(true);
    slots.SetTowerDraggableOnAll(true);
    slots.SetPowerupDraggableOnAll(true);
    Drops::DropManager::Instance()->SetInteractableOnAll(true);
    TowerManager::Instance()->SetCanBePickedUpOnAll(true);
    Powerups::PowerupManager::Instance()->SetCanBePickedUpOnAll(true);
    towerDropDuringPowerup_.Disconnect();
    TimeManager::Resume(this);
    isActive_ = false;
    powerupStep_ = 8;
}

// Everything waits while the player is shown the powerup: boxes, slots, towers, powerups, the
// buy button and the tutorial.
void OnboardingManager::PrepareOnboardingForPowerup() {
    ShowOnboarding();
    Drops::DropManager::Instance()->SetInteractableOnAll(false);
    SlotManager& slots = *SlotManager::Instance();
    slots.SetTowerDraggableOnAll(false);
    slots.SetPowerupDraggableOnAll(false);
    slots.SetClickableOnAll(false);
    Powerups::PowerupManager::Instance()->SetCanBePickedUpOnAll(false);
    TowerManager::Instance()->SetCanBePickedUpOnAll(false);
    parts_.buyTowerButton->SetInteractable(false);
    parts_.tutorialButton->SetActive(false);
    isActive_ = true;
}

// A tower box bought while the powerup onboarding runs stays closed until its end.
void OnboardingManager::CheckTowerDrop(Drops::DropController* drop) {
    drop->SetInteractable(false);
}

void OnboardingManager::SetPowerupPickUp(bool set) const {
    if (firstPowerup_ != nullptr && firstPowerup_->Dragger() != nullptr) {
        firstPowerup_->Dragger()->SetCanBePickedUp(set);
    }
}

// ---- Shared pieces ----

void OnboardingManager::LockPurchase(Drops::DropController* drop, TextId text) {
    parts_.buyTowerButton->SetOnboardingLock(true);
    parts_.buyTowerButton->SetInteractable(false);
    HideHints();
    TextOf(text).Hide();
    drop_ = drop;
    drop->SetInteractable(false);
}

void OnboardingManager::OfferBox(TextId text) {
    drop_->SetInteractable(true);
    parts_.pointer->DropAnimation(drop_->GetTransform());
    parts_.spotlight->SetToDrop(drop_->GetTransform());
    TextOf(text).Show();
}

void OnboardingManager::HideHints() {
    parts_.pointer->Hide();
    parts_.spotlight->Hide();
}

TutorialText& OnboardingManager::TextOf(TextId index) const {
    return *parts_.texts[static_cast<size_t>(index)];
}

void OnboardingManager::SetTowerPickUp(TowerController* tower, bool set) const {
    if (tower != nullptr) {
        tower->Dragger().SetCanBePickedUp(set);
    }
}
