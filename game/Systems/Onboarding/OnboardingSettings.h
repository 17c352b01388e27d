// Designer values of the guided first play: the script's switches and waits, the board slots it
// leads the player through, the hand pointer's and the spotlight's placements and motions, and
// the ten tutorial texts with their places. A settings asset
// (content/settings/OnboardingSettings.json) loaded by GameContent; the onboarding's builder
// hands its parts to the manager, the pointer, the spotlight and the texts.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "engine/core/Result.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"

// The script: its switches and every wait, in seconds. The main onboarding waits on game time,
// the powerup onboarding on real time (the game is paused through most of it).
struct OnboardingScriptSettings {
    // Play without the onboarding; the developer cheats switch it on as well.
    bool skipOnboarding = false;
    // Clear both saved onboarding keys at start, so the onboarding runs again.
    bool resetOnboarding = false;
    float startDelay = 0.0f;
    float introWaitTime = 0.0f;
    float beforeFirstBuyWait = 0.0f;
    float dropLandedDelay = 0.0f;
    float towerMovedToSlotDelay = 0.0f;
    float firstWaveDelay = 0.0f;
    float beforeSecondBuyDelay = 0.0f;
    float waveStarterDelay = 0.0f;
    float firstPowerupDelay = 0.0f;
    float powerupMovedToSlotDelay = 0.0f;
    float movePowerupsTextDelay = 0.0f;
    float movePowerupsTextShowTime = 0.0f;
    float movePowerupsAnimationDelay = 0.0f;
    float movePowerupsAnimationShowTime = 0.0f;
    // The board slots of the script, as slot IDs (panel slots first, then ground slots): where
    // bought towers arrive, where the first tower is moved and merged, and the plot kept hidden
    // until the first play is over.
    int firstSlot = 0;
    int targetSlot = 0;
    int lockedSlot = 0;
};

// The hand: its size, appear and disappear tweens, its placement at each kind of target
// (offsets in canvas units, angles in degrees about the screen's normal: the overlay is flat, so
// only the z angle of each rotation turns the hand), the hover and the drag gesture.
struct OnboardingPointerSettings {
    engine::Vector2 size{160.0f, 160.0f};
    float showDuration = 0.0f;
    engine::Ease showEasing = engine::Ease::OutQuad;
    float hideDuration = 0.0f;
    engine::Ease hideEasing = engine::Ease::OutQuad;
    engine::Vector3 towerButtonOffset;
    engine::Vector3 towerButtonRotation;
    // For a box in the right half of the screen; a box in the left half gets the mirror image.
    engine::Vector2 dropLeftOffset;
    engine::Vector3 dropLeftRotation;
    engine::Vector2 dragFromOffset;
    engine::Vector3 dragFromRotation;
    engine::Vector2 dragToOffset;
    engine::Vector3 dragToRotation;
    engine::Vector3 starterOffset;
    engine::Vector3 starterRotation;
    float hoverDistance = 0.0f;
    float hoverDuration = 0.0f;
    engine::Ease hoverEase = engine::Ease::InOutSine;
    float dragToDuration = 0.0f;
    engine::Ease dragToEasing = engine::Ease::InOutSine;
    float dragFromDuration = 0.0f;
    engine::Ease dragFromEasing = engine::Ease::InOutSine;
};

// The spotlight: the size of its lit hole, its offsets from the three fixed targets, its fades
// and the opacity of the light and the darkening when shown.
struct OnboardingSpotlightSettings {
    engine::Vector2 size{560.0f, 560.0f};
    engine::Vector3 buttonOffset;
    engine::Vector3 dragOffset;
    engine::Vector3 starterOffset;
    float showDuration = 0.0f;
    float hideDuration = 0.0f;
    engine::Ease showEasing = engine::Ease::OutQuad;
    engine::Ease hideEasing = engine::Ease::OutQuad;
    float alpha = 0.6f;
};

// One tutorial text box: the term it shows, its box in canvas units from the lower-left corner,
// its grow and fade (the defaults hold unless the file names others), and for the texts that
// follow a board object the vertical distance from it.
struct TutorialTextSettings {
    enum class Kind { Plain, SlotOffset, OpenBox };

    Kind kind = Kind::Plain;
    std::string term;
    engine::Vector2 position;
    engine::Vector2 size{900.0f, 170.0f};
    float fontSize = 52.0f;
    float delay = 0.02f;
    float showDuration = 1.2f;
    float hideDuration = 0.35f;
    engine::Ease showEase = engine::Ease::OutExpo;
    float offset = 0.0f;
};

struct OnboardingSettings {
    // The texts in the script's order.
    enum TextIndex {
        IntroText,
        FirstTowerText,
        OpenBoxText,
        MoveTowerText,
        SecondTowerText,
        MergeTowerText,
        FirstPowerupText,
        ActivatePowerupText,
        MovePowerupsText,
        MovePowerupsAnimation,
        TextCount,
    };
    static constexpr std::array<const char*, TextCount> kTextNames = {
        "introText",        "firstTowerText",       "openBoxText",      "moveTowerText",
        "secondTowerText",  "mergeTowerText",       "firstPowerupText", "activatePowerupText",
        "movePowerupsText", "movePowerupsAnimation"};

    OnboardingScriptSettings script;
    OnboardingPointerSettings pointer;
    OnboardingSpotlightSettings spotlight;
    std::array<TutorialTextSettings, TextCount> texts;

    // `slotCount` is the board's number of slots, which the script's slot IDs must lie within.
    static engine::Result<OnboardingSettings> Load(const std::filesystem::path& contentDirectory,
                                                   int slotCount);
};
