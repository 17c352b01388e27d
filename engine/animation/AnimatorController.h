// The states that one kind of animated object can play ("Open" and "Close" for a view, the five
// slot states), read from one file in content/animations/, with the time stream its animators
// follow by default. Shared, read-only, by every Animator of that kind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationState.h"
#include "engine/core/Result.h"

namespace engine {

class ContentObject;

class AnimatorController {
public:
    // Scaled time stops while the game is paused; interface motion runs on unscaled time.
    enum class UpdateMode { Scaled, Unscaled };

    AnimatorController(std::vector<AnimationState> states, UpdateMode updateMode);

    const std::vector<AnimationState>& States() const { return states_; }
    UpdateMode DefaultUpdateMode() const { return updateMode_; }
    // nullptr when there is no such state.
    const AnimationState* Find(int32_t hash) const;
    const AnimationState* Find(std::string_view name) const;

    // {"updateMode": "scaled" | "unscaled", "states": [{"name", "loop" (optional, false),
    // "length", "tracks"}]}; names must be unique and not empty.
    static Result<AnimatorController> Load(const std::filesystem::path& file);
    // Errors are recorded on the content file; the result is only meaningful without one.
    static AnimatorController Read(const ContentObject& root);

private:
    std::vector<AnimationState> states_;
    UpdateMode updateMode_;
};

}  // namespace engine
