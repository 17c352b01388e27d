/*
 * Announces the starting wave in one of two looks, ordinary or boss. UpdateData remembers which
 * title it wrote and for which wave, and the language subscription made in LoadView uses that pair
 * to write the title again.
 */
#include "game/UI/Views/WaveStartView.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Localization.h"
#include "game/Systems/TimerSettings.h"
#include "game/Systems/WaveManager.h"
#include "game/UI/ShadowText.h"

// For wave 7 this is the localized "WAVE" text, a space and "7".
std::string WaveStartView::WaveTitle(int wave) {
    return engine::Runtime::Current().Texts().Text("WAVE") + " " + std::to_string(wave);
}

void WaveStartView::LoadView() {
    const auto shadowText = [this](const char* name) -> ShadowText* {
        engine::SceneObject* object = Object().Find(name);
        return object != nullptr ? object->GetComponent<ShadowText>() : nullptr;
    };
    waveText_ = shadowText("Title");
    bossText_ = shadowText("Boss Title");
    waveRibbon_ = Object().Find("Wave Ribbon");
    bossRibbon_ = Object().Find("Boss Ribbon");
    bossSkull_ = Object().Find("Boss Skull");
    languageChanged_ = engine::Runtime::Current().Texts().OnLanguageChanged.Subscribe([this] {
        // Without a remembered title or a wave above 0 there is nothing to translate.
        if (shownTitle_ != nullptr && shownWave_ > 0) {
            shownTitle_->Set(WaveTitle(shownWave_));
        }
    });
}

void WaveStartView::UpdateData() {
    const WaveManager* waves = WaveManager::Instance();
    if (waves == nullptr) {
        return;
    }
    const int wave = waves->Wave();
    // The boss look needs both its ribbon and its title. If either is missing, a boss wave falls
    // back to the ordinary ribbon and title, and the skull stays hidden too.
    const bool boss = waves->IsBossWave(wave) && bossRibbon_ != nullptr && bossText_ != nullptr;
    if (waveRibbon_ != nullptr) {
        waveRibbon_->SetActive(!boss);
    }
    if (bossRibbon_ != nullptr) {
        bossRibbon_->SetActive(boss);
    }
    if (bossSkull_ != nullptr) {
        bossSkull_->SetActive(boss);
    }
    shownTitle_ = boss ? bossText_ : waveText_;
    shownWave_ = wave;
    if (shownTitle_ != nullptr) {
        shownTitle_->Set(WaveTitle(wave));
    }
}

const engine::Wait* WaveStartView::BannerWait(const TimerSettings& timing) const {
    return timing.WaveStartWait();
}
