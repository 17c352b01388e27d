// A named skeletal animation: a duration and the timelines of the bones and slots it moves.
// Read from content as part of SkeletonData; an AnimationState plays it on tracks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/skeleton/Timeline.h"

namespace engine::skeleton {

// The empty animation keys nothing and lasts no time: set on a track with a mix time, it fades
// the track out.
class Animation {
public:
    // The key masks are sized for the skeleton's bones and slots.
    Animation(std::string name, float duration, std::vector<Timeline> timelines, int boneCount,
              int slotCount);

    static const Animation& Empty();
    bool IsEmpty() const { return this == &Empty(); }

    const std::string& Name() const { return name_; }
    float Duration() const { return duration_; }
    const std::vector<Timeline>& Timelines() const { return timelines_; }
    // Whether some timeline of this animation moves that property of that bone or slot. A mix
    // uses it to cross-fade the properties both animations move and fade the others alone.
    bool Keys(Timeline::Kind kind, int target) const;

private:
    std::string name_;
    float duration_;
    std::vector<Timeline> timelines_;
    // One bit per kind, per bone and per slot.
    std::vector<uint8_t> boneKinds_;
    std::vector<uint8_t> slotKinds_;
};

}  // namespace engine::skeleton
