/*
 * Loads a controller's states from a content file and finds them by hash. Load opens the file,
 * lets Read build the states, and passes on the first stage that failed. Read records errors on
 * the content objects and still returns a controller, so only Load's check afterwards tells a good
 * one from a partial one.
 */
#include "engine/animation/AnimatorController.h"

#include <string>
#include <utility>

#include "engine/content/ContentObject.h"
#include "engine/content/ContentReader.h"

namespace engine {

AnimatorController::AnimatorController(std::vector<AnimationState> states, UpdateMode updateMode)
    : states_(std::move(states)), updateMode_(updateMode) {}

// The pointer leads into this controller's own list, so it must not be used after the controller
// is gone.
const AnimationState* AnimatorController::Find(int32_t hash) const {
    for (const AnimationState& state : states_) {
        if (state.hash == hash) {
            return &state;
        }
    }
    return nullptr;
}

const AnimationState* AnimatorController::Find(std::string_view name) const {
    // Only hashes are compared, which is enough to tell the states apart because Read reports two
    // with equal hashes.
    return Find(AnimationState::HashOf(name));
}

Result<AnimatorController> AnimatorController::Load(const std::filesystem::path& file) {
    ContentReader reader = ContentReader::Open(file);
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    AnimatorController controller = Read(reader.Root());
    // Opening succeeded, but Read may have recorded errors since, so the reader is asked again.
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return Result<AnimatorController>::Success(std::move(controller));
}

AnimatorController AnimatorController::Read(const ContentObject& root) {
    UpdateMode mode = UpdateMode::Scaled;
    const std::string modeText = root.ReadText("updateMode");
    if (modeText == "unscaled") {
        mode = UpdateMode::Unscaled;
    } else if (modeText != "scaled" && !root.Failed()) {
        root.Fail("updateMode", "must be \"scaled\" or \"unscaled\", got \"" + modeText + "\"");
    }
    std::vector<AnimationState> states;
    for (const ContentObject& entry : root.ReadObjectArray("states")) {
        AnimationState state;
        state.name = entry.ReadText("name");
        state.hash = AnimationState::HashOf(state.name);
        // The loop key is optional, and a state without it plays once.
        state.loop = entry.Has("loop") && entry.ReadBool("loop");
        state.clip = AnimationClip::Read(entry);
        if (entry.Failed()) {
            break;
        }
        for (const AnimationState& other : states) {
            // Equal hashes mean a repeated name or two names that collide; both are errors, as a
            // lookup would reach only the first.
            if (other.hash == state.hash) {
                entry.Fail("name", other.name == state.name
                                       ? "\"" + state.name + "\" is used by another state"
                                       : "\"" + state.name + "\" has the same hash as \"" +
                                             other.name + "\"");
            }
        }
        if (state.name.empty()) {
            entry.Fail("name", "must not be empty");
        }
        states.push_back(std::move(state));
    }
    return AnimatorController(std::move(states), mode);
}

}  // namespace engine
