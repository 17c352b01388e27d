// The walking direction class of an enemy, as its visuals choose the walk animation: Up means
// walking mostly along the screen's vertical axis in either sense. EnemyMovement classifies it
// every frame and announces changes; saved nowhere, so only the numbering matters to content.
#pragma once

enum class EnemyDirection { Up = 0, Left = 1, Right = 2 };
