#include "game/UI/Buttons/ButtonSettings.h"

#include <string>

#include "engine/content/ContentReader.h"
#include "engine/tween/EaseContent.h"

namespace UI::Buttons {

const engine::Wait& ButtonSettings::ClickDelay() const {
    if (!clickDelayBuilt_) {
        clickDelay_ = {pressHold, engine::TimeStream::Unscaled};
        clickDelayBuilt_ = true;
    }
    return clickDelay_;
}

engine::ContentResult<ButtonSettings> ButtonSettings::Load(
    const std::filesystem::path& contentDirectory) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "settings" / "ButtonSettings.json");
    const engine::ContentObject root = reader.Root();
    ButtonSettings s;
    if (root.Has("darken")) {
        s.darken = root.ReadFloatAtLeast("darken", 0.0f);
    }
    s.pressHold = root.ReadFloatAtLeast("pressHold", 0.0f);
    s.pressDuration = root.ReadFloatAtLeast("pressDuration", 0.0f);
    s.pressEasing = engine::ReadEase(root, "pressEasing", s.pressEasing);
    s.scaleCurve = root.ReadCurve("scaleCurve");
    s.scaleAmount = root.ReadFloatAtLeast("scaleAmount", 0.0f);
    s.scaleDuration = root.ReadFloatAtLeast("scaleDuration", 0.0f);
    if (!reader.Ok()) {
        return engine::ContentResult<ButtonSettings>::Failure(reader.Error());
    }
    return engine::ContentResult<ButtonSettings>::Success(std::move(s));
}

}  // namespace UI::Buttons
