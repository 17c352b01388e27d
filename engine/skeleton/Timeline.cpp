#include "engine/skeleton/Timeline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/Color.h"
#include "engine/skeleton/Skeleton.h"

namespace engine::skeleton {

Timeline::Timeline(Kind kind, int target, std::vector<Key> keys)
    : kind_(kind), target_(target), keys_(std::move(keys)), lastKey_(keys_.size() - 1) {}

float Timeline::ShortestTurn(float from, float to) {
    float turn = to - from;
    // Most turns are within half a circle already, and fmod would return them as they are.
    if (turn > -180.0f && turn <= 180.0f) {
        return turn;
    }
    turn = std::fmod(turn, 360.0f);
    if (turn > 180.0f) {
        turn -= 360.0f;
    } else if (turn <= -180.0f) {
        turn += 360.0f;
    }
    return turn;
}

size_t Timeline::SearchKey(float time) const {
    auto after = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const Key& key) { return t < key.time; });
    return after == keys_.begin() ? 0 : static_cast<size_t>(after - keys_.begin()) - 1;
}

void Timeline::Apply(Skeleton& skeleton, float time, float alpha, size_t& key) const {
    key = KeyAt(time, key);
    const Key& at = keys_[key];
    if (kind_ == Kind::Attachment) {
        skeleton.ShowAttachment(target_, at.attachmentName);
        return;
    }
    // Between this key and the next, unless the value holds here: a stepped key, the last key,
    // or a time at or before the key.
    const Key* next = at.stepped || key == lastKey_ || time <= at.time ? nullptr : &at + 1;
    const float t = next != nullptr ? (time - at.time) / (next->time - at.time) : 0.0f;
    auto value = [&at, next, t](size_t i) {
        return next != nullptr ? at.value[i] + (next->value[i] - at.value[i]) * t : at.value[i];
    };
    if (kind_ == Kind::Color) {
        Color& color = skeleton.PoseSlot(target_).color;
        color = Color::Lerp(color, {value(0), value(1), value(2), value(3)}, alpha);
        return;
    }
    const BoneData& setup = skeleton.Data().bones[target_];
    Bone& bone = skeleton.Bones()[target_];
    switch (kind_) {
        case Kind::Rotate: {
            // Between keys the rotation takes the shorter way round, so keys at 170 and -170
            // degrees pass through 180 and not through 0; a turn of more than half a circle
            // needs a key in between.
            const float degrees = next != nullptr
                                      ? at.value[0] + ShortestTurn(at.value[0], next->value[0]) * t
                                      : at.value[0];
            bone.rotation += ShortestTurn(bone.rotation, setup.rotation + degrees) * alpha;
            break;
        }
        case Kind::Translate:
            bone.position =
                Vector2::Lerp(bone.position, setup.position + Vector2{value(0), value(1)}, alpha);
            break;
        case Kind::Scale:
            bone.scale = Vector2::Lerp(bone.scale,
                                       {setup.scale.x * value(0), setup.scale.y * value(1)}, alpha);
            break;
        default:
            break;
    }
}

}  // namespace engine::skeleton
