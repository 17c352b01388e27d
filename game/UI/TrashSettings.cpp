/*
 * Reads the bin's settings file into a TrashSettings value, field after field, and reports a
 * failure only once all of them have been read.
 */
#include "game/UI/TrashSettings.h"

#include <string>

#include "engine/content/ContentReader.h"
#include "engine/tween/EaseContent.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Tools/ContentLimits.h"

engine::Result<TrashSettings> TrashSettings::Load(
    const std::filesystem::path& contentDirectory, const SoundLibrary& sounds) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "settings" / "TrashSettings.json");
    engine::ContentObject root = reader.Root();
    TrashSettings settings;
    settings.trashSound = sounds.Read(root, "trashSound");
    // Read without limits, so the snap point may lie on any side of the bin.
    settings.offsetPoint = root.ReadVector2("offsetPoint");
    // Zero is allowed for the delay and the durations; negative times are not.
    settings.hideDelay = root.ReadFloat("hideDelay", engine::AtLeast(0.0f));
    settings.showHideDuration = root.ReadFloat("showHideDuration", engine::AtLeast(0.0f));
    // A bin that shrinks to nothing under a hovering tower would vanish from the player's view.
    settings.scaleMultiplier = root.ReadFloat("scaleMultiplier", {0.01f, ContentLimits::kMaxScale});
    settings.scaleDuration = root.ReadFloat("scaleDuration", engine::AtLeast(0.0f));
    settings.scaleEasing = engine::ReadEase(root, "scaleEasing", engine::Ease::OutQuad);
    settings.trashEase = engine::ReadEase(root, "trashEase", engine::Ease::OutQuad);
    settings.trashDuration = root.ReadFloat("trashDuration", engine::AtLeast(0.0f));
    // One check covers every read above, so a new field must be read before it or its error would
    // go unreported.
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<TrashSettings>::Success(settings);
}
