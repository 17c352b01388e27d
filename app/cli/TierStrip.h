// A picture of the tier ladder for designers: the running game is put aside and towers of tiers
// 1 to 30 stand in rows over the camera's view, so a screenshot shows whether every tier reads
// apart from its neighbours. `tierfall screenshot --tier-strip`.
#pragma once

class GameApp;

namespace app {

// Shows the strip in place of the game scene; the game is not run again afterwards.
void ShowTierStrip(GameApp& game, int lastTier);

}  // namespace app
