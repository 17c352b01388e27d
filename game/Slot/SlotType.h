// The two kinds of board slot: a ground slot on the playfield, where towers shoot, and a panel
// slot below it, where bought towers and dropped powerups wait.
#pragma once

#include <cstdint>

enum class SlotType : int32_t {
    Sprite2D = 0,
    ImageUI = 1,
};
