// For looking at the board's effects: plays on from where a run stopped until an effect is at its
// height, so `tierfall screenshot --at-effect` draws it in the middle of real play.
#pragma once

#include <string_view>

class GameApp;
class HeadlessRunner;

namespace app {

// Seconds of play PlayUntilEffect waits for the effect before it gives up.
constexpr int kEffectWaitSeconds = 600;

// `effect` is "merge", "bin", "box" or "coins". For "bin" a finger throws a tower away, the bot
// left out from then on. False when none came in the wait.
bool PlayUntilEffect(GameApp& game, HeadlessRunner& runner, std::string_view effect);

}  // namespace app
