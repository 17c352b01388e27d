#include "Systems/Dragging/DragSettings.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Audio/SoundLibrary.h"
#include "engine/content/ContentReader.h"

namespace {

engine::ContactFilter ReadFilter(const engine::ContentObject& root, const char* field) {
    const engine::ContentObject filter = root.ReadObject(field);
    engine::ContactFilter result;
    result.layerMask = 0;
    for (float layer : filter.ReadFloatArray("layers")) {
        if (layer < 0.0f || layer > 31.0f || std::floor(layer) != layer) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", layer);
            filter.Fail("layers",
                        std::string("must hold whole layer numbers from 0 to 31, got ") + text);
            break;
        }
        result.layerMask |= 1u << static_cast<int>(layer);
    }
    result.includeTriggers = filter.ReadBool("includeTriggers");
    return result;
}

}  // namespace

engine::ContentResult<DragSettings> DragSettings::Load(
    const std::filesystem::path& contentDirectory, const SoundLibrary& sounds) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "settings" / "DragSettings.json");
    engine::ContentObject root = reader.Root();
    DragSettings settings;
    settings.dragFilter = ReadFilter(root, "dragFilter");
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
