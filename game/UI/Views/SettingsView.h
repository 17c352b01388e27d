// The settings panel: sound and music volumes, the language and the way to the tutorial pages.
// Opened by the HUD's settings button and when the app loses focus; holds the game paused.
#pragma once

#include "game/UI/Views/ViewScript.h"

class SettingsView : public ViewScript {
public:
    ViewType Type() const override { return ViewType::Settings; }
    ViewGroup Group() const override { return ViewGroup::Focused; }

    // Leaves for the tutorial pages; the pause passes from this view to them within the call.
    void OpenTutorial();

protected:
    bool Pause() const override { return true; }
};
