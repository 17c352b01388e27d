// Builds the timed reward into the HUD below the money counter: the button's lip and face, the
// coin shown when the reward is ready, the time label shown during a cooldown, and beside it the
// notices of the cooldown's end and the daily reminder while the game is out of focus. SceneBuilder
// calls it once per game scene with RewardFeed's feed; the UIManager initializes what it built.
#pragma once

#include "game/Systems/Reward/RewardController.h"

namespace engine {
class SceneObject;
class SpriteCatalog;
}  // namespace engine

namespace UI::Buttons {
struct ButtonSettings;
}

namespace Systems::Reward {

class RewardBuilder {
public:
    static constexpr const char* ObjectName = "Reward";
    static constexpr const char* NotificationsName = "Reward Notifications";

    // Everything given must outlive the reward.
    RewardBuilder(const RewardSettings& settings, const UI::Buttons::ButtonSettings& buttons,
                  const engine::SpriteCatalog& sprites)
        : settings_(settings), buttons_(buttons), sprites_(sprites) {}

    // `hud` is a canvas element spanning the canvas.
    RewardController& Build(engine::SceneObject& hud, RewardController::Feed feed) const;

    // The reward built under `root`, or nullptr.
    static RewardController* Find(const engine::SceneObject& root);
    // The feed from the wave loop, the tower roster and the money manager, read when used.
    static RewardController::Feed FeedFromManagers();

private:
    const RewardSettings& settings_;
    const UI::Buttons::ButtonSettings& buttons_;
    const engine::SpriteCatalog& sprites_;
};

}  // namespace Systems::Reward
