/*
 * Reads the drag settings from their JSON file under the content folder, running every read before
 * judging them together through the reader, so a caller gets either complete settings or the
 * reader's error.
 */
#include "game/Systems/Dragging/DragSettings.h"

#include <string>

#include "engine/content/ContentReader.h"
#include "engine/physics/ContactFilterContent.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Tools/ContentLimits.h"

engine::Result<DragSettings> DragSettings::Load(
    const std::filesystem::path& contentDirectory, const SoundLibrary& sounds) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "settings" / "DragSettings.json");
    engine::ContentObject root = reader.Root();
    DragSettings settings;
    settings.dragFilter = engine::ReadContactFilter(root, "dragFilter");
    // The lower bound keeps out zero and negative scales, while the durations below may be zero.
    settings.scaleFactor = root.ReadFloat("scaleFactor", {0.01f, ContentLimits::kMaxScale});
    settings.scaleDuration = root.ReadFloat("scaleDuration", engine::AtLeast(0.0f));
    settings.snapDuration = root.ReadFloat("snapDuration", engine::AtLeast(0.0f));
    settings.dragSpeed = root.ReadFloat("dragSpeed", {0.01f, ContentLimits::kMaxFlightSpeed});
    // Only pointers are kept, so the sound library must outlive these settings and their copies.
    settings.snapSound = sounds.Read(root, "snapSound");
    settings.mergeSound = sounds.Read(root, "mergeSound");
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<DragSettings>::Success(settings);
}
