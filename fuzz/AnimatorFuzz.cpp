// libFuzzer target for the animation files of content/animations: the states an animator plays,
// read from any JSON text, give one line on the first problem and never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/animation/AnimatorController.h"
#include "engine/content/ContentReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ContentReader reader = engine::ContentReader::FromText(text, "fuzz.json");
    const engine::AnimatorController controller = engine::AnimatorController::Read(reader.Root());
    if (!reader.Ok()) {
        if (reader.Error().empty() || reader.Error().find('\n') != std::string::npos) {
            std::abort();
        }
        return 0;
    }
    for (const engine::AnimationState& state : controller.States()) {
        if (controller.Find(state.name) == nullptr) {
            std::abort();
        }
    }
    return 0;
}
