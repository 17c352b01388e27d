/*
 * Subtracts damage from the hit points, raising the new value before the once-per-life zero event.
 */
#include "game/Enemy/EnemyHealth.h"

void EnemyHealth::Activate(double value) {
    value_ = value;
    reachedZero_ = false;
}

void EnemyHealth::Decrease(double value) {
    if (reachedZero_) {
        return;
    }
    value_ -= value;
    OnValueChanged.Raise(value_);
    // Checked again because a listener of the event above may have called Decrease itself.
    if (!reachedZero_ && value_ <= 0.0) {
        reachedZero_ = true;
        OnValueLowerThanZero.Raise();
    }
}
