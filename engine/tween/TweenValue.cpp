/*
 * Does the arithmetic on packed tween values that goes beyond plain blending. Rotations are
 * unpacked to quaternions for slerp and angle; other kinds are treated as plain vectors of floats.
 * The functions keep no state.
 */
#include "engine/tween/TweenValue.h"

#include <cmath>

namespace engine {

namespace {

int Channels(TweenValueKind kind) {
    switch (kind) {
        case TweenValueKind::Float:
            return 1;
        case TweenValueKind::Vector2:
            return 2;
        case TweenValueKind::Vector3:
            return 3;
        case TweenValueKind::Quaternion:
        case TweenValueKind::Color:
            return 4;
    }
    // Reached only by a value outside the enumerators; four covers the whole array.
    return 4;
}

}  // namespace

TweenValue TweenValue::Slerp(const TweenValue& a, const TweenValue& b, float t) {
    return TweenTraits<Quaternion>::Pack(Quaternion::Slerp(TweenTraits<Quaternion>::Unpack(a),
                                                           TweenTraits<Quaternion>::Unpack(b), t));
}

float TweenValue::Distance(TweenValueKind kind, const TweenValue& a, const TweenValue& b) {
    if (kind == TweenValueKind::Quaternion) {
        return Quaternion::AngleDegrees(TweenTraits<Quaternion>::Unpack(a),
                                        TweenTraits<Quaternion>::Unpack(b));
    }
    // Straight-line length over the channels the kind uses: Vector2 (0, 0) to (3, 4) gives sqrt(9
    // + 16) = 5. A colour's alpha counts like its other channels.
    float sum = 0.0f;
    for (int i = 0; i < Channels(kind); ++i) {
        const float d = b.v[i] - a.v[i];
        sum += d * d;
    }
    return std::sqrt(sum);
}

// Needs no kind: channels that packing left at zero in both inputs stay zero. A start of 10 with
// offset 4 and scale -0.5 gives 8.
TweenValue TweenValue::AddScaled(const TweenValue& a, const TweenValue& b, float scale) {
    TweenValue out;
    for (int i = 0; i < 4; ++i) {
        out.v[i] = a.v[i] + b.v[i] * scale;
    }
    return out;
}

}  // namespace engine
