/*
 * Turns the content form of an animation into typed tracks and works out once which parts of the
 * transform they touch. Read checks each entry before it keeps a track, and the constructor
 * derives the position and scale flags that let a player leave the other part alone. Errors are
 * recorded on the content objects and not returned, so a caller must check those before it trusts
 * the clip.
 */
#include "engine/animation/AnimationClip.h"

#include <string>
#include <utility>

#include "engine/content/ContentObject.h"

namespace engine {

namespace {

// Longer than any interface motion should take; a longer value is a typing slip.
constexpr float kMaxLength = 60.0f;

// The match is exact, and on a miss the output keeps the value it had.
bool ParseProperty(const std::string& text, AnimationClip::Property& property) {
    using Property = AnimationClip::Property;
    static const std::pair<const char*, Property> kNames[] = {
        {"position.x", Property::PositionX}, {"position.y", Property::PositionY},
        {"position.z", Property::PositionZ}, {"scale.x", Property::ScaleX},
        {"scale.y", Property::ScaleY},       {"scale.z", Property::ScaleZ},
        {"scale", Property::Scale},          {"alpha", Property::Alpha}};
    for (const auto& [name, value] : kNames) {
        if (text == name) {
            property = value;
            return true;
        }
    }
    return false;
}

}  // namespace

AnimationClip::AnimationClip(float length, std::vector<Track> tracks)
    : length_(length), tracks_(std::move(tracks)) {
    for (const Track& track : tracks_) {
        switch (track.property) {
            case Property::PositionX:
            case Property::PositionY:
            case Property::PositionZ:
                movesPosition_ = true;
                break;
            case Property::ScaleX:
            case Property::ScaleY:
            case Property::ScaleZ:
            case Property::Scale:
                changesScale_ = true;
                break;
            // Alpha is not part of the transform, so it sets neither flag.
            case Property::Alpha:
                break;
        }
    }
}

AnimationClip AnimationClip::Read(const ContentObject& clip) {
    const float length = clip.ReadFloat("length", {0.0f, kMaxLength});
    std::vector<Track> tracks;
    for (const ContentObject& entry : clip.ReadObjectArray("tracks")) {
        const std::string name = entry.ReadText("property");
        // Only a placeholder: an unknown name fails the entry, and the function returns before a
        // track could carry it.
        Property property = Property::Alpha;
        // A name that could not be read has its error already, so it is not reported again.
        if (!entry.Failed() && !ParseProperty(name, property)) {
            entry.Fail("property",
                       "must be position.x, position.y, position.z, scale.x, scale.y, scale.z, "
                       "scale or alpha, got \"" +
                           name + "\"");
        }
        Curve curve = entry.ReadCurve("keys");
        if (entry.Failed()) {
            return {};
        }
        tracks.push_back(Track{property, std::move(curve)});
    }
    return AnimationClip(length, std::move(tracks));
}

}  // namespace engine
