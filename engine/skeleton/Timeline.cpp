#include "engine/skeleton/Timeline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/Color.h"
#include "engine/skeleton/Skeleton.h"

namespace engine::skeleton {

Timeline::Timeline(Kind kind, int target, std::vector<Key> keys)
    : kind_(kind), target_(target), keys_(std::move(keys)) {}

float Timeline::ShortestTurn(float from, float to) {
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180.0f) {
        turn -= 360.0f;
    } else if (turn <= -180.0f) {
        turn += 360.0f;
    }
    return turn;
}

size_t Timeline::KeyAt(float time) const {
    auto after = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const Key& key) { return t < key.time; });
    return after == keys_.begin() ? 0 : static_cast<size_t>(after - keys_.begin()) - 1;
}

std::array<float, 4> Timeline::Sample(float time) const {
    const size_t index = KeyAt(time);
    const Key& key = keys_[index];
    if (key.stepped || index + 1 == keys_.size() || time <= key.time) {
        return key.value;
    }
    const Key& next = keys_[index + 1];
    const float t = (time - key.time) / (next.time - key.time);
    std::array<float, 4> value{};
    if (kind_ == Kind::Rotate) {
        value[0] = key.value[0] + ShortestTurn(key.value[0], next.value[0]) * t;
        return value;
    }
    for (size_t i = 0; i < value.size(); ++i) {
        value[i] = key.value[i] + (next.value[i] - key.value[i]) * t;
    }
    return value;
}

void Timeline::Apply(Skeleton& skeleton, float time, float alpha) const {
    if (kind_ == Kind::Attachment) {
        skeleton.ShowAttachment(target_, keys_[KeyAt(time)].attachment);
        return;
    }
    const std::array<float, 4> value = Sample(time);
    if (kind_ == Kind::Color) {
        Color& color = skeleton.Slots()[target_].color;
        color = Color::Lerp(color, {value[0], value[1], value[2], value[3]}, alpha);
        return;
    }
    const BoneData& setup = skeleton.Data().bones[target_];
    Bone& bone = skeleton.Bones()[target_];
    switch (kind_) {
        case Kind::Rotate:
            bone.rotation += ShortestTurn(bone.rotation, setup.rotation + value[0]) * alpha;
            break;
        case Kind::Translate:
            bone.position =
                Vector2::Lerp(bone.position, setup.position + Vector2{value[0], value[1]}, alpha);
            break;
        case Kind::Scale:
            bone.scale = Vector2::Lerp(bone.scale,
                                       {setup.scale.x * value[0], setup.scale.y * value[1]}, alpha);
            break;
        default:
            break;
    }
}

}  // namespace engine::skeleton
