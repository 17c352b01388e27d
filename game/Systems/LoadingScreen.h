// The loading screen, the only thing in the loading scene: on its first frame it picks the saved
// language, then loads the game scene in the background while its bar fills, lets the game scene
// start, fades itself out and unloads the loading scene.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/Systems/LoadingScreenSettings.h"

namespace engine {
class Image;
class CanvasGroup;
}  // namespace engine

class LoadingScreen : public engine::Component {
public:
    static constexpr int LoadingSceneIndex = 0;
    static constexpr int GameSceneIndex = 1;

    LoadingScreen(engine::Image* progressBar, engine::CanvasGroup* canvasGroup,
                  LoadingScreenSettings settings)
        : progressBar_(progressBar), canvasGroup_(canvasGroup), settings_(settings) {}

    void Start() override;

    // Sets the current language from the saved index into the enabled languages.
    static void ChooseLanguage();
    bool Finished() const { return finished_; }

private:
    engine::Routine LoadRoutine();
    void SetFill(float amount);

    engine::Image* progressBar_;
    engine::CanvasGroup* canvasGroup_;
    LoadingScreenSettings settings_;
    bool finished_ = false;
};
