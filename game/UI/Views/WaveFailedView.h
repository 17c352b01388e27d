// The panel shown when an enemy crossed the lose point: from which wave to which wave the player
// falls back, with a skull in place of a failed boss wave's number. Opened by the wave loop;
// holds the game paused until its wait or the back key closes it, and only then does the wave
// loop end the failed wave.
#pragma once

#include "game/UI/Views/WaveBanner.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class WaveFailedView : public WaveBanner {
public:
    ViewType Type() const override { return ViewType::WaveFailed; }
    ViewGroup Group() const override { return ViewGroup::Focused; }

protected:
    bool Pause() const override { return true; }
    void LoadView() override;
    void UpdateData() override;
    const engine::Wait* BannerWait(const TimerSettings& timing) const override;

private:
    // Parts of the layout found by name; each may be missing.
    engine::SceneObject* levelFromSkull_ = nullptr;
    engine::Text* levelFromText_ = nullptr;
    engine::Text* levelToText_ = nullptr;
};
