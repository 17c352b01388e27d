// The banner that announces the coming wave before its enemies come: "WAVE" in the player's
// language and the wave number. Opened by the wave loop, whose spawning starts as it opens; a
// Passive view, so the back key leaves it alone. A change of language retitles it at once.
#pragma once

#include "engine/core/Event.h"
#include "game/UI/Views/WaveBanner.h"

class ShadowText;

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
    // The ribbon's "Title"; null when the layout has none.
    ShadowText* waveText_ = nullptr;
    // The wave the title shows, 0 before the first.
    int shownWave_ = 0;
    engine::ScopedConnection languageChanged_;
};
