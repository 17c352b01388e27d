#include "game/UI/Views/WaveStartView.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Localization.h"
#include "game/Systems/TimerSettings.h"
#include "game/Systems/WaveManager.h"
#include "game/UI/ShadowText.h"

std::string WaveStartView::WaveTitle(int wave) {
    return engine::Runtime::Current().Texts().Text("WAVE") + " " + std::to_string(wave);
}

void WaveStartView::LoadView() {
    if (engine::SceneObject* title = Object().Find("Title")) {
        waveText_ = title->GetComponent<ShadowText>();
    }
    languageChanged_ = engine::Runtime::Current().Texts().OnLanguageChanged.Subscribe([this] {
        if (waveText_ != nullptr && shownWave_ > 0) {
            waveText_->Set(WaveTitle(shownWave_));
        }
    });
}

void WaveStartView::UpdateData() {
    if (waveText_ != nullptr && WaveManager::Instance() != nullptr) {
        shownWave_ = WaveManager::Instance()->Wave();
        waveText_->Set(WaveTitle(shownWave_));
    }
}

const engine::Wait* WaveStartView::BannerWait(const TimerSettings& timing) const {
    return timing.WaveStartWait();
}
