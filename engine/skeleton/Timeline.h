// The keys of one animated property of one bone (rotation, position, scale) or one slot (tint,
// attachment) over an animation's time. Read from content as part of an Animation; the
// AnimationState applies it to a Skeleton.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace engine::skeleton {

class Skeleton;

// Between keys a value runs straight to the next key, or holds until it when the key is stepped;
// before the first key it holds the first key and after the last key the last one.
class Timeline {
public:
    // Bone values are relative to the setup pose: rotations and positions are added to it,
    // scales multiply it, so one animation serves bones of any setup. Slot tints replace the
    // setup tint.
    enum class Kind { Rotate, Translate, Scale, Color, Attachment };

    struct Key {
        float time = 0.0f;
        // Rotate: degrees in [0]. Translate and Scale: x, y. Color: r, g, b, a.
        std::array<float, 4> value{};
        bool stepped = false;
        // Attachment: the name to show; empty shows nothing.
        std::string attachment;
        // Attachment: the place of that name among the slot's attachment names.
        int attachmentName = 0;
    };

    // Keys must be in increasing time order; the reader checks that.
    Timeline(Kind kind, int target, std::vector<Key> keys);

    Kind GetKind() const { return kind_; }
    bool IsBoneTimeline() const { return kind_ <= Kind::Scale; }
    // The bone or slot index.
    int Target() const { return target_; }
    const std::vector<Key>& Keys() const { return keys_; }
    float LastTime() const { return keys_.back().time; }

    // Blends this property's value at `time` into the skeleton's pose: alpha 0 leaves the pose,
    // 1 sets the value. Attachments switch whole, whatever the alpha. `key` holds the search
    // hint of KeyAt between frames and is left at the key used.
    void Apply(Skeleton& skeleton, float time, float alpha, size_t& key) const;

    // The signed angle in (-180, 180] that turns `from` onto `to`.
    static float ShortestTurn(float from, float to);

private:
    // The last key at or before `time`; 0 before the first key. The search starts at `hint`,
    // the key found for the previous frame: time mostly moves on by less than a key, so that
    // key or the next one is the answer, and only a jump (a loop, a seek) searches the keys.
    size_t KeyAt(float time, size_t hint) const {
        // Key i answers when time is at or after it (or i is the first key) and before the key
        // after it (or i is the last key).
        if (hint <= lastKey_ && (hint == 0 || keys_[hint].time <= time)) {
            if (hint == lastKey_ || time < keys_[hint + 1].time) {
                return hint;
            }
            if (hint + 1 == lastKey_ || time < keys_[hint + 2].time) {
                return hint + 1;
            }
        }
        return SearchKey(time);
    }
    // KeyAt by a binary search of all keys.
    size_t SearchKey(float time) const;

    Kind kind_;
    int target_;
    std::vector<Key> keys_;
    // The index of the last key (there is at least one).
    size_t lastKey_;
};

}  // namespace engine::skeleton
