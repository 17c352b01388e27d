/*
 * Load reads the settings file field by field, checks the reward bands as it goes, and looks at
 * the reader's error state once after the last field. Only then does it load the animation
 * controller that the file names and make sure the states the starter relies on exist. Any failure
 * returns an error in place of half-filled settings.
 */
#include "game/UI/Starter/WaveStarterSettings.h"

#include <string>

#include "engine/content/ContentReader.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Tools/ContentLimits.h"

namespace UI::Starter {

namespace {

// Equal ends pass: {0.5, 0.5} is accepted, {0.8, 0.2} is refused. The check is skipped once the
// object has failed, as the band may then not hold what the file says.
void RequireOrdered(const engine::ContentObject& object, std::string_view field,
                    engine::Vector2 band) {
    if (!object.Failed() && band.x > band.y) {
        object.Fail(field, "must not have its low end (x) above its high end (y)");
    }
}

// Checks the sign of both ends but not their order, so {2, 1} passes.
void RequireNotNegative(const engine::ContentObject& object, std::string_view field,
                        engine::Vector2 band) {
    if (!object.Failed() && (band.x < 0.0f || band.y < 0.0f)) {
        object.Fail(field, "must not be negative");
    }
}

}  // namespace

engine::Result<WaveStarterSettings> WaveStarterSettings::Load(
    const std::filesystem::path& contentDirectory, const SoundLibrary& sounds) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "settings" / "WaveStarterSettings.json");
    const engine::ContentObject root = reader.Root();
    WaveStarterSettings s;
    s.colorTransition = root.ReadGradient("colorTransition");
    s.multiplier = root.ReadVector2("multiplier", {0.0f, ContentLimits::kMaxFactor});
    RequireNotNegative(root, "multiplier", s.multiplier);
    s.range = root.ReadVector2("range");
    RequireOrdered(root, "range", s.range);
    s.coinCount =
        root.ReadVector2("coinCount", {0.0f, static_cast<float>(ContentLimits::kMaxCoinCount)});
    RequireNotNegative(root, "coinCount", s.coinCount);
    s.printInfo = root.ReadBool("printInfo");
    s.showSound = sounds.Read(root, "showSound");
    s.confirmSound = sounds.Read(root, "confirmSound");
    const engine::ContentObject layout = root.ReadObject("layout");
    s.size = layout.ReadVector2("size");
    s.offsetFromTop = layout.ReadFloat("offsetFromTop");
    const std::string animations = root.ReadText("animations");
    // This check has to come before the path below, which is built from a name that was just read.
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    const auto file = contentDirectory / "animations" / (animations + ".json");
    auto controller = engine::AnimatorController::Load(file);
    if (!controller.Ok()) {
        return engine::Fail(controller.Error());
    }
    for (const char* state : {"Open", "Close"}) {
        if (controller.Value().Find(std::string_view(state)) == nullptr) {
            return engine::Fail(
                file.string() + ": needs a state \"" + state + "\"");
        }
    }
    // Held as shared and const, so copies of the settings use one controller.
    s.animations =
        std::make_shared<const engine::AnimatorController>(std::move(controller.Value()));
    return engine::Result<WaveStarterSettings>::Success(std::move(s));
}

}  // namespace UI::Starter
