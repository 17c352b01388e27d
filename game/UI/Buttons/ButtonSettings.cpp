/*
 * Reads the tuning shared by the buttons from JSON into one value, which reaches the caller only
 * if the reader reports no error, and builds the hold as a reusable wait the first time it is
 * asked for.
 */
#include "game/UI/Buttons/ButtonSettings.h"

#include <string>

#include "engine/content/ContentReader.h"
#include "engine/tween/EaseContent.h"
#include "game/Tools/ContentLimits.h"

namespace UI::Buttons {

// The wait is built once and then kept, so changing pressHold after the first call no longer
// alters it. A copied settings object carries the built wait with it.
const engine::Wait& ButtonSettings::ClickDelay() const {
    if (!clickDelayBuilt_) {
        clickDelay_ = {pressHold, engine::TimeStream::Unscaled};
        clickDelayBuilt_ = true;
    }
    return clickDelay_;
}

engine::Result<ButtonSettings> ButtonSettings::Load(
    const std::filesystem::path& contentDirectory) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "settings" / "ButtonSettings.json");
    const engine::ContentObject root = reader.Root();
    ButtonSettings s;
    s.darken = root.ReadFloat("darken", engine::AtLeast(0.0f), s.darken);
    s.pressHold = root.ReadFloat("pressHold", engine::AtLeast(0.0f));
    s.pressDuration = root.ReadFloat("pressDuration", engine::AtLeast(0.0f));
    s.pressEasing = engine::ReadEase(root, "pressEasing", s.pressEasing);
    s.scaleCurve = root.ReadCurve("scaleCurve");
    s.scaleAmount = root.ReadFloat("scaleAmount", {0.0f, ContentLimits::kMaxScale});
    s.scaleDuration = root.ReadFloat("scaleDuration", engine::AtLeast(0.0f));
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<ButtonSettings>::Success(std::move(s));
}

}  // namespace UI::Buttons
