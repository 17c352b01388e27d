/*
 * Reads the health bar's colours, durations and eases, and returns them only if the reader met no
 * error.
 */
#include "game/Enemy/HealthbarSettings.h"

#include <string>
#include <string_view>

#include "engine/content/ContentReader.h"
#include "engine/tween/EaseContent.h"

engine::Result<HealthbarSettings> HealthbarSettings::Load(
    const std::filesystem::path& file) {
    engine::ContentReader reader = engine::ContentReader::Open(file);
    engine::ContentObject root = reader.Root();
    HealthbarSettings s;
    s.colorLerp = root.ReadGradient("colorLerp");
    // Zero is accepted for both durations, a negative value is not.
    s.fillDuration = root.ReadFloat("fillDuration", engine::AtLeast(0.0f));
    // OutQuad is passed along with both ease reads, matching the default of the fields.
    s.fillEasing = engine::ReadEase(root, "fillEasing", engine::Ease::OutQuad);
    s.scaleDuration = root.ReadFloat("scaleDuration", engine::AtLeast(0.0f));
    s.scaleEasing = engine::ReadEase(root, "scaleEasing", engine::Ease::OutQuad);
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<HealthbarSettings>::Success(std::move(s));
}
