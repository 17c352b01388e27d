/*
 * Hashes on unsigned numbers, where overflow wraps, and hands the bits back as signed.
 */
#include "engine/animation/AnimationState.h"

namespace engine {

int32_t AnimationState::HashOf(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

}  // namespace engine
