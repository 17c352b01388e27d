#include "game/Systems/Dragging/DragSettings.h"

#include <string>

#include "engine/content/ContentReader.h"
#include "engine/physics/ContactFilterContent.h"
#include "game/Audio/SoundLibrary.h"

engine::ContentResult<DragSettings> DragSettings::Load(
    const std::filesystem::path& contentDirectory, const SoundLibrary& sounds) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "settings" / "DragSettings.json");
    engine::ContentObject root = reader.Root();
    DragSettings settings;
    settings.dragFilter = engine::ReadContactFilter(root, "dragFilter");
    settings.scaleFactor = root.ReadFloatAtLeast("scaleFactor", 0.01f);
    settings.scaleDuration = root.ReadFloatAtLeast("scaleDuration", 0.0f);
    settings.snapDuration = root.ReadFloatAtLeast("snapDuration", 0.0f);
    settings.dragSpeed = root.ReadFloatAtLeast("dragSpeed", 0.01f);
    settings.snapSound = sounds.Read(root, "snapSound");
    settings.mergeSound = sounds.Read(root, "mergeSound");
    if (!reader.Ok()) {
        return engine::ContentResult<DragSettings>::Failure(reader.Error());
    }
    return engine::ContentResult<DragSettings>::Success(settings);
}
