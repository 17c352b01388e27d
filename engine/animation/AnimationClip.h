// One animation: a length in seconds and keyed tracks, each a tuning curve over time for one
// property of the animated object (local position offset, scale factor, or alpha). Read from
// content; an Animator samples it every frame while its state plays.
#pragma once

#include <vector>

#include "engine/math/Curve.h"

namespace engine {

class ContentObject;

class AnimationClip {
public:
    // Position tracks are offsets from the object's rest position and scale tracks factors of its
    // rest scale, so one clip serves every object that uses it wherever the layout puts them.
    // Scale animates x, y and z together; alpha goes to the object's alpha target.
    enum class Property { PositionX, PositionY, PositionZ, ScaleX, ScaleY, ScaleZ, Scale, Alpha };

    struct Track {
        Property property;
        Curve curve;
    };

    AnimationClip() = default;
    AnimationClip(float length, std::vector<Track> tracks);

    float Length() const { return length_; }
    const std::vector<Track>& Tracks() const { return tracks_; }
    bool MovesPosition() const { return movesPosition_; }
    bool ChangesScale() const { return changesScale_; }

    // Reads {"length", "tracks": [{"property", "keys"}]}; property is "position.x", "position.y",
    // "position.z", "scale.x", "scale.y", "scale.z", "scale" or "alpha", keys a curve. Errors are
    // recorded on the content file.
    static AnimationClip Read(const ContentObject& clip);

private:
    float length_ = 0.0f;
    std::vector<Track> tracks_;
    bool movesPosition_ = false;
    bool changesScale_ = false;
};

}  // namespace engine
