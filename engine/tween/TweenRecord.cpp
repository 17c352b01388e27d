/*
 * Resets a pooled record by assigning a default one over it, carrying only the generation across.
 */
#include "engine/tween/TweenRecord.h"

namespace engine {

void TweenRecord::Clear() {
    const uint32_t kept = generation;
    *this = TweenRecord{};
    generation = kept;
}

}  // namespace engine
