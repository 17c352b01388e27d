// A named state of an animator controller: the clip it plays and whether it loops or plays once
// and holds its last frame. Game code names states by text or by the 32-bit hash of the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"

namespace engine {

struct AnimationState {
    std::string name;
    int32_t hash = 0;
    AnimationClip clip;
    bool loop = false;

    // 32-bit FNV-1a of the name's bytes: the same name gives the same hash on every run.
    static int32_t HashOf(std::string_view name);
};

}  // namespace engine
