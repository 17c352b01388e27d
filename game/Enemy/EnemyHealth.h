// The hit points of one enemy for its current life. Its controller sets them at activation and
// lowers them on every hit; the health bar follows the changes and the controller dies when they
// reach zero.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

class EnemyHealth : public engine::Component {
public:
    // The hit points after every decrease.
    engine::Event<double> OnValueChanged;
    // Once per life, when the hit points reach zero or less.
    engine::Event<> OnValueLowerThanZero;

    void Activate(double value);
    // Ignored once the hit points have reached zero, so a dead enemy reports nothing more.
    void Decrease(double value);

    double Value() const { return value_; }

private:
    double value_ = 0.0;
    bool reachedZero_ = false;
};
