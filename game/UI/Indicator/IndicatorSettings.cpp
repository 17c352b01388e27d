/*
 * Fills the settings from JSON, with the switch sound looked up in the given library. The reads
 * are not checked one by one; the reader is asked once at the end.
 */
#include "game/UI/Indicator/IndicatorSettings.h"

#include <string>

#include "engine/content/ContentReader.h"
#include "engine/tween/EaseContent.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Tools/ContentLimits.h"

namespace UI::Indicator {

engine::Result<IndicatorSettings> IndicatorSettings::Load(
    const std::filesystem::path& contentDirectory, const SoundLibrary& sounds) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "settings" / "IndicatorSettings.json");
    const engine::ContentObject root = reader.Root();
    IndicatorSettings s;
    s.duration = root.ReadFloat("duration", engine::AtLeast(0.0f));
    s.easing = engine::ReadEase(root, "easing", s.easing);
    s.centerScaling = root.ReadCurve("centerScaling");
    s.switchSound = sounds.Read(root, "switchSound");
    s.slotSize = root.ReadVector2("slotSize");
    // An empty list passes here too. The builder makes one slot per place, so a wrong count shows
    // up only when WaveIndicator::Awake counts the children.
    for (const engine::ContentObject& place :
         root.ReadObjectArray("places", {0, ContentLimits::kMaxListEntries})) {
        s.places.push_back({place.ReadVector2("position"),
                            place.ReadFloat("scale", {0.0f, ContentLimits::kMaxScale})});
    }
    // On an error the partly filled struct is dropped, so the caller gets whole settings or a
    // message.
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<IndicatorSettings>::Success(std::move(s));
}

}  // namespace UI::Indicator
