// What a tower on the board is doing: moved by an animation, waiting in a ground slot, turning
// toward its target, firing, held by the player, or parked in a panel slot. TowerController
// runs the machine; the slot of the tower hears of every change.
#pragma once

#include <cstdint>

enum class TowerState : int32_t {
    Animating = 0,
    Idle = 1,
    Aiming = 2,
    Shooting = 3,
    Dragging = 4,
    UISlot = 5,
};
