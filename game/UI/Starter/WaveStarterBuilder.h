// Builds the wave starter into the HUD: the popup with its panel, wave number, skull, countdown
// bar and tap hint, below the top band at the x of the path's popup point. SceneBuilder calls it
// once per game scene with WaveStarterFeed's feed from WaveManager; tests give their own.
#pragma once

#include "game/UI/Starter/WaveStarter.h"

class TimerSettings;

namespace engine {
class SceneObject;
class SpriteCatalog;
}  // namespace engine

namespace UI::Starter {

struct WaveStarterSettings;

class WaveStarterBuilder {
public:
    static constexpr const char* ObjectName = "Wave Starter";

    // Everything given must outlive the starter.
    WaveStarterBuilder(const WaveStarterSettings& settings, const TimerSettings& timing,
                       const engine::SpriteCatalog& sprites)
        : settings_(settings), timing_(timing), sprites_(sprites) {}

    // `hud` is a canvas element spanning the canvas; the starter is hidden until a wave ends.
    WaveStarter& Build(engine::SceneObject& hud, WaveStarter::Feed feed) const;

    // The starter built under `root`, or nullptr.
    static WaveStarter* Find(const engine::SceneObject& root);

private:
    const WaveStarterSettings& settings_;
    const TimerSettings& timing_;
    const engine::SpriteCatalog& sprites_;
};

}  // namespace UI::Starter
