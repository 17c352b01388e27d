// A mute button of the settings: a pressable button whose face and depth show a normal or a
// muted look. A click only asks (OnToggledToMuted while normal, OnToggledToNormal while muted);
// the look changes when SoundSettings moves the slider across its mute threshold, so the button
// always tells what the slider says.
#pragma once

#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace UI::Buttons {

class PressableButton;

class SoundButton : public engine::Component {
public:
    struct Looks {
        engine::Sprite normalFaceSprite;
        engine::Sprite normalDepthSprite;
        engine::Sprite mutedFaceSprite;
        engine::Sprite mutedDepthSprite;
        engine::Image* faceGraphic = nullptr;
        engine::Image* depthGraphic = nullptr;
    };

    SoundButton(PressableButton& button, Looks looks) : button_(button), looks_(looks) {}

    engine::Event<> OnToggledToMuted;
    engine::Event<> OnToggledToNormal;

    bool Muted() const { return muted_; }

    // Listens to the button's clicks and initializes it.
    void Initialize();
    // Each shows its look only when the state changes.
    void UpdateToNormal();
    void UpdateToMuted();

    PressableButton& Button() const { return button_; }

private:
    void Toggle();
    void Show(const engine::Sprite& face, const engine::Sprite& depth);

    PressableButton& button_;
    Looks looks_;
    bool muted_ = false;
    engine::ScopedConnection clicked_;
};

}  // namespace UI::Buttons
