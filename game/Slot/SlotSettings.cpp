/*
 * Reads the slot tuning from one JSON file and the slots' animation states from a second, then
 * hands back either complete settings or an error. The tuning is checked first, so a problem there
 * is reported before the animation file is opened.
 */
#include "game/Slot/SlotSettings.h"

#include "engine/animation/AnimatorController.h"
#include "engine/content/ContentReader.h"
#include "game/Audio/SoundLibrary.h"

engine::Result<SlotSettings> SlotSettings::Load(
    const std::filesystem::path& contentDirectory, const SoundLibrary& sounds) {
    const std::filesystem::path file = contentDirectory / "settings" / "SlotSettings.json";
    engine::ContentReader reader = engine::ContentReader::Open(file);
    engine::ContentObject root = reader.Root();
    SlotSettings settings;
    settings.lockedSpriteOffset = root.ReadFloat("lockedSpriteOffset");
    settings.lockedPanelOffset = root.ReadFloat("lockedPanelOffset");
    settings.showNextLockedDelay = root.ReadFloat("showNextLockedDelay", engine::AtLeast(0.0f));
    settings.clickSound = sounds.Read(root, "clickSound");
    settings.unlockAllSlots = root.ReadBool("unlockAllSlots");
    // The reads above leave their problems in the reader, so this one test covers them all.
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }

    const std::filesystem::path clips = contentDirectory / "animations" / "Slot.json";
    engine::Result<engine::AnimatorController> animations =
        engine::AnimatorController::Load(clips);
    if (!animations.Ok()) {
        return engine::Fail(animations.Error());
    }
    // A missing state stops loading with the file and state named, instead of showing up when a
    // slot needs it.
    for (const char* state : {"Show", "Unlock", "Hidden", "Locked", "Free"}) {
        if (animations.Value().Find(state) == nullptr) {
            return engine::Fail(
                clips.string() + ": the slot state \"" + state + "\" is missing");
        }
    }
    // Copies of the settings share this one read-only controller.
    settings.animations =
        std::make_shared<const engine::AnimatorController>(std::move(animations.Value()));
    return engine::Result<SlotSettings>::Success(settings);
}
