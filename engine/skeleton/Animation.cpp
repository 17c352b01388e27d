/*
 * Notes at construction which properties of each bone and slot are keyed, one bit per timeline
 * kind, so that Keys needs a mask test and no search through the timelines. Each timeline's target
 * has to lie below the count its mask was sized with.
 */
#include "engine/skeleton/Animation.h"

#include <utility>

namespace engine::skeleton {

namespace {

uint8_t Bit(Timeline::Kind kind) {
    return static_cast<uint8_t>(1u << static_cast<int>(kind));
}

}  // namespace

Animation::Animation(std::string name, float duration, std::vector<Timeline> timelines,
                     int boneCount, int slotCount)
    : name_(std::move(name)),
      duration_(duration),
      timelines_(std::move(timelines)),
      boneKinds_(static_cast<size_t>(boneCount), 0),
      slotKinds_(static_cast<size_t>(slotCount), 0) {
    for (const Timeline& timeline : timelines_) {
        auto& kinds = timeline.IsBoneTimeline() ? boneKinds_ : slotKinds_;
        kinds[static_cast<size_t>(timeline.Target())] |= Bit(timeline.GetKind());
    }
}

const Animation& Animation::Empty() {
    static const Animation empty("<empty>", 0.0f, {}, 0, 0);
    return empty;
}

bool Animation::Keys(Timeline::Kind kind, int target) const {
    const bool bone = kind <= Timeline::Kind::Scale;
    const auto& kinds = bone ? boneKinds_ : slotKinds_;
    // The empty animation has masks of size 0, so it answers false for whatever target is asked.
    if (target < 0 || static_cast<size_t>(target) >= kinds.size()) {
        return false;
    }
    return (kinds[static_cast<size_t>(target)] & Bit(kind)) != 0;
}

}  // namespace engine::skeleton
