// A look check for designers: the four bosses and a basic enemy for scale walk the road at once,
// each hit once so that its health bar shows, and the Cop flashing its shield, so a screenshot
// shows whether every boss reads as itself. `tierfall screenshot --boss-parade`.
#pragma once

class GameApp;

namespace app {

// Spawns the parade into the running game scene and lets it settle for a second of game time.
void ShowBossParade(GameApp& game);

}  // namespace app
