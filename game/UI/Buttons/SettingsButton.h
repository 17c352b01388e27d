// The HUD's gear: a click opens the settings view.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

class ViewManager;

namespace UI::Buttons {

class PressableButton;

class SettingsButton : public engine::Component {
public:
    explicit SettingsButton(PressableButton& button) : button_(button) {}

    // Called by the UIManager once the view manager is up.
    void Initialize();
    void OpenSettings();

    PressableButton& Button() const { return button_; }

private:
    PressableButton& button_;
    ViewManager* viewManager_ = nullptr;
    engine::ScopedConnection clicked_;
};

}  // namespace UI::Buttons
