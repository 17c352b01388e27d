#include "game/Systems/LoadingScreen.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/text/Localization.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/UI/Settings/LanguageSelector.h"

void LoadingScreen::Start() {
    ChooseLanguage();
    StartRoutine(LoadRoutine());
}

void LoadingScreen::ChooseLanguage() {
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::Localization& texts = runtime.Texts();
    const std::vector<std::string>& languages = texts.Languages();
    if (languages.empty()) {
        return;
    }
    // The settings' language row owns the saved index and reads it the same way.
    const int index =
        UI::Settings::LanguageSelector::SavedIndex(languages, texts.CurrentLanguage());
    texts.SetCurrentLanguage(languages[static_cast<size_t>(index)]);
}

void LoadingScreen::SetFill(float amount) {
    if (progressBar_ != nullptr) {
        progressBar_->SetFillAmount(amount);
    }
}

engine::Routine LoadingScreen::LoadRoutine() {
    engine::Runtime& runtime = engine::Runtime::Current();
    co_await engine::WaitSeconds{settings_.preloadDelay};

    engine::SceneLoadOperation* load = runtime.Scenes().LoadAsync(GameSceneIndex);
    if (load == nullptr) {
        runtime.GetLog().Error("the game scene is not registered");
        co_return;
    }
    load->allowSceneActivation = false;
    // A held-back load reports at most 0.9.
    while (load->Progress() < 0.9f) {
        SetFill(std::clamp(load->Progress() / 0.9f, 0.0f, 1.0f));
        co_await engine::NextFrame{};
    }
    SetFill(1.0f);
    co_await engine::WaitSeconds{settings_.postloadDelay};

    load->allowSceneActivation = true;
    if (canvasGroup_ == nullptr) {
        finished_ = true;
        runtime.UnloadScene(LoadingSceneIndex);
        co_return;
    }
    // The fade is interface motion: it runs on real time, so a pause that the game scene asks
    // for as it starts (the settings view opened by a focus loss) cannot leave the loading
    // screen standing over it.
    runtime.Tweens()
        .ToFloat(&canvasGroup_->alpha, 0.0f, settings_.fadeDuration)
        .SetTarget(canvasGroup_)
        .SetUpdate(engine::TimeStream::Unscaled)
        .OnComplete([this, &runtime] {
            finished_ = true;
            runtime.UnloadScene(LoadingSceneIndex);
        });
}
