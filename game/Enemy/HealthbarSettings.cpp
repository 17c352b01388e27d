#include "Enemy/HealthbarSettings.h"

#include <optional>
#include <string>
#include <string_view>

#include "engine/content/ContentReader.h"

namespace {

engine::Ease ReadEase(const engine::ContentObject& root, std::string_view field) {
    const std::string name = root.ReadText(field);
    if (root.Failed()) {
        return engine::Ease::OutQuad;
    }
    std::optional<engine::Ease> ease = engine::EaseFromName(name);
    if (!ease) {
        root.Fail(field, "names an unknown ease \"" + name + "\"");
        return engine::Ease::OutQuad;
    }
    return *ease;
}

}  // namespace

engine::ContentResult<HealthbarSettings> HealthbarSettings::Load(
    const std::filesystem::path& file) {
    engine::ContentReader reader = engine::ContentReader::Open(file);
    engine::ContentObject root = reader.Root();
    HealthbarSettings s;
    s.colorLerp = root.ReadGradient("colorLerp");
    s.fillDuration = root.ReadFloatAtLeast("fillDuration", 0.0f);
    s.fillEasing = ReadEase(root, "fillEasing");
    s.scaleDuration = root.ReadFloatAtLeast("scaleDuration", 0.0f);
    s.scaleEasing = ReadEase(root, "scaleEasing");
    if (!reader.Ok()) {
        return engine::ContentResult<HealthbarSettings>::Failure(reader.Error());
    }
    return engine::ContentResult<HealthbarSettings>::Success(std::move(s));
}
