// The banner that announces the coming wave before its enemies come: "WAVE" in the player's
// language and the wave number; a boss wave is announced in danger colours under a skull, with
// the same title, so it reads as an event before the boss walks in. Opened by the wave loop, whose
// spawning starts as it opens; a Passive view, so the back key leaves it alone. A change of
// language retitles it at once.
#pragma once

#include "engine/core/Event.h"
#include "game/UI/Views/WaveBanner.h"

class ShadowText;

namespace engine {
class SceneObject;
}

class WaveStartView : public WaveBanner {
public:
    ViewType Type() const override { return ViewType::WaveStart; }
    ViewGroup Group() const override { return ViewGroup::Passive; }

    // The wave title as the banner shows it for `wave`.
    static std::string WaveTitle(int wave);

protected:
    bool Pause() const override { return false; }
    void LoadView() override;
    void UpdateData() override;
    const engine::Wait* BannerWait(const TimerSettings& timing) const override;

private:
    // The ribbon's "Title" and the boss ribbon's "Boss Title"; null when the layout has none.
    ShadowText* waveText_ = nullptr;
    ShadowText* bossText_ = nullptr;
    // "Wave Ribbon", "Boss Ribbon" and "Boss Skull"; a layout without the boss look shows every
    // wave on the plain ribbon.
    engine::SceneObject* waveRibbon_ = nullptr;
    engine::SceneObject* bossRibbon_ = nullptr;
    engine::SceneObject* bossSkull_ = nullptr;
    // The title shown and its wave (0 before the first), retitled when the language changes.
    ShadowText* shownTitle_ = nullptr;
    int shownWave_ = 0;
    engine::ScopedConnection languageChanged_;
};
