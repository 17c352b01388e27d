/*
 * Turns the onboarding's JSON into one OnboardingSettings, section by section, with the texts
 * looked up by name. The section readers do not stop at a bad field: they carry on and return what
 * they have, while the failure stays noted with the reader. Load checks for failure once, after
 * everything is read, and returns either the complete settings or the error, so partly read values
 * never leave it. Rules that need the board size or a second field are checked here and reported
 * through the same Fail call.
 */
#include "game/Systems/Onboarding/OnboardingSettings.h"

#include "engine/content/ContentReader.h"
#include "engine/tween/EaseContent.h"
#include "game/Tools/ContentLimits.h"

namespace {

// Used for waits and tween durations alike: zero is accepted, a negative number is a content
// error.
float ReadSeconds(const engine::ContentObject& object, std::string_view field) {
    return object.ReadFloat(field, engine::AtLeast(0.0f));
}

// A slot ID of the board; one outside it would leave the script pointing at nothing.
int ReadSlot(const engine::ContentObject& object, std::string_view field, int slotCount) {
    const int id = object.ReadInt(field, engine::AtLeast(0));
    // The lower limit is already checked by the read. After a failure the ID may not be a real
    // value, so the upper limit is tested only while reading is still good. With 12 slots, 11
    // passes and 12 fails with the range 0 to 11 in the message.
    if (!object.Failed() && id >= slotCount) {
        object.Fail(field, "must name a slot of the board (0 to " + std::to_string(slotCount - 1) +
                               "), got " + std::to_string(id));
    }
    // A rejected ID is returned as well; Load discards it along with the rest.
    return id;
}

OnboardingScriptSettings ReadScript(const engine::ContentObject& object, int slotCount) {
    OnboardingScriptSettings s;
    s.skipOnboarding = object.ReadBool("skipOnboarding");
    s.resetOnboarding = object.ReadBool("resetOnboarding");
    s.startDelay = ReadSeconds(object, "startDelay");
    s.introWaitTime = ReadSeconds(object, "introWaitTime");
    s.beforeFirstBuyWait = ReadSeconds(object, "beforeFirstBuyWait");
    s.dropLandedDelay = ReadSeconds(object, "dropLandedDelay");
    s.towerMovedToSlotDelay = ReadSeconds(object, "towerMovedToSlotDelay");
    s.firstWaveDelay = ReadSeconds(object, "firstWaveDelay");
    s.beforeSecondBuyDelay = ReadSeconds(object, "beforeSecondBuyDelay");
    s.waveStarterDelay = ReadSeconds(object, "waveStarterDelay");
    s.firstPowerupDelay = ReadSeconds(object, "firstPowerupDelay");
    s.powerupMovedToSlotDelay = ReadSeconds(object, "powerupMovedToSlotDelay");
    s.movePowerupsTextDelay = ReadSeconds(object, "movePowerupsTextDelay");
    s.movePowerupsTextShowTime = ReadSeconds(object, "movePowerupsTextShowTime");
    s.movePowerupsAnimationDelay = ReadSeconds(object, "movePowerupsAnimationDelay");
    s.movePowerupsAnimationShowTime = ReadSeconds(object, "movePowerupsAnimationShowTime");
    s.firstSlot = ReadSlot(object, "firstSlot", slotCount);
    s.targetSlot = ReadSlot(object, "targetSlot", slotCount);
    s.lockedSlot = ReadSlot(object, "lockedSlot", slotCount);
    // Two slots that failed to read could look equal, so they are compared only when nothing has
    // failed; otherwise a second, misleading message could be raised.
    if (!object.Failed() && s.firstSlot == s.targetSlot) {
        object.Fail("targetSlot", "must differ from firstSlot, where bought towers arrive");
    }
    return s;
}

OnboardingPointerSettings ReadPointer(const engine::ContentObject& object) {
    OnboardingPointerSettings s;
    s.size = object.ReadVector2("size");
    s.showDuration = ReadSeconds(object, "showDuration");
    s.showEasing = engine::ReadEase(object, "showEasing", s.showEasing);
    s.hideDuration = ReadSeconds(object, "hideDuration");
    s.hideEasing = engine::ReadEase(object, "hideEasing", s.hideEasing);
    s.towerButtonOffset = object.ReadVector3("towerButtonOffset");
    s.towerButtonRotation = object.ReadVector3("towerButtonRotation");
    s.dropLeftOffset = object.ReadVector2("dropLeftOffset");
    s.dropLeftRotation = object.ReadVector3("dropLeftRotation");
    s.dragFromOffset = object.ReadVector2("dragFromOffset");
    s.dragFromRotation = object.ReadVector3("dragFromRotation");
    s.dragToOffset = object.ReadVector2("dragToOffset");
    s.dragToRotation = object.ReadVector3("dragToRotation");
    s.starterOffset = object.ReadVector3("starterOffset");
    s.starterRotation = object.ReadVector3("starterRotation");
    // Unlike the durations, the distance has no lower limit: a negative one makes the hover go
    // forward along the hand's axis first instead of back.
    s.hoverDistance = object.ReadFloat("hoverDistance");
    s.hoverDuration = ReadSeconds(object, "hoverDuration");
    s.hoverEase = engine::ReadEase(object, "hoverEase", s.hoverEase);
    s.dragToDuration = ReadSeconds(object, "dragToDuration");
    s.dragToEasing = engine::ReadEase(object, "dragToEasing", s.dragToEasing);
    s.dragFromDuration = ReadSeconds(object, "dragFromDuration");
    s.dragFromEasing = engine::ReadEase(object, "dragFromEasing", s.dragFromEasing);
    return s;
}

OnboardingSpotlightSettings ReadSpotlight(const engine::ContentObject& object) {
    OnboardingSpotlightSettings s;
    s.size = object.ReadVector2("size");
    s.buttonOffset = object.ReadVector3("buttonOffset");
    s.dragOffset = object.ReadVector3("dragOffset");
    s.starterOffset = object.ReadVector3("starterOffset");
    s.showDuration = ReadSeconds(object, "showDuration");
    s.hideDuration = ReadSeconds(object, "hideDuration");
    s.showEasing = engine::ReadEase(object, "showEasing", s.showEasing);
    s.hideEasing = engine::ReadEase(object, "hideEasing", s.hideEasing);
    // The ring and the darkening both fade to this one opacity, so it is held between 0 and 1.
    s.alpha = object.ReadFloat("alpha", {0.0f, 1.0f});
    return s;
}

TutorialTextSettings ReadText(const engine::ContentObject& object) {
    TutorialTextSettings s;
    // A text without a kind is a plain one, so only the texts that follow a board object need to
    // name theirs.
    const std::string kind = object.Has("kind") ? object.ReadText("kind") : "plain";
    if (kind == "slotOffset") {
        s.kind = TutorialTextSettings::Kind::SlotOffset;
    } else if (kind == "openBox") {
        s.kind = TutorialTextSettings::Kind::OpenBox;
    } else if (kind != "plain") {
        // The kind stays Plain after this failure, so no offset is asked for below and the unknown
        // kind remains the error to report.
        object.Fail("kind",
                    "must be \"plain\", \"slotOffset\" or \"openBox\", got \"" + kind + "\"");
    }
    s.term = object.ReadText("term");
    s.position = object.ReadVector2("position");
    s.size = object.ReadVector2("size");
    s.fontSize = object.ReadFloat("fontSize", {1.0f, ContentLimits::kMaxFontSize});
    // The grow and fade keep their defaults unless the designers set them.
    if (object.Has("delay")) {
        s.delay = ReadSeconds(object, "delay");
    }
    // Absent and zero differ: without the field the text keeps 1.2 seconds, while a written 0 is
    // taken as zero.
    if (object.Has("showDuration")) {
        s.showDuration = ReadSeconds(object, "showDuration");
    }
    if (object.Has("hideDuration")) {
        s.hideDuration = ReadSeconds(object, "hideDuration");
    }
    if (object.Has("showEase")) {
        s.showEase = engine::ReadEase(object, "showEase", s.showEase);
    }
    // The offset is read only for the kinds that use it; a plain text keeps 0, and an offset
    // written for it is not looked at.
    if (s.kind != TutorialTextSettings::Kind::Plain) {
        s.offset = object.ReadFloat("offset");
    }
    return s;
}

}  // namespace

engine::Result<OnboardingSettings> OnboardingSettings::Load(
    const std::filesystem::path& contentDirectory, int slotCount) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "settings" / "OnboardingSettings.json");
    engine::ContentObject root = reader.Root();
    OnboardingSettings settings;
    settings.script = ReadScript(root.ReadObject("script"), slotCount);
    settings.pointer = ReadPointer(root.ReadObject("pointer"));
    settings.spotlight = ReadSpotlight(root.ReadObject("spotlight"));
    const engine::ContentObject texts = root.ReadObject("texts");
    // The enum value indexes both arrays, so i = 2 reads "openBoxText" into texts[OpenBoxText]. A
    // new text needs its enum entry before TextCount and its name at the same position in
    // kTextNames; a name left out would leave a null pointer at the end of that array.
    for (int i = 0; i < TextCount; ++i) {
        settings.texts[static_cast<size_t>(i)] = ReadText(texts.ReadObject(kTextNames[i]));
    }
    // This is the single check for the whole load, so a failure in opening the file, in a field or
    // in a slot rule has to show up here.
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<OnboardingSettings>::Success(settings);
}
