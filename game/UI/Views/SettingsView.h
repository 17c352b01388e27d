// The settings panel: sound and music volumes, the language and the way to the tutorial pages.
// Opened by the HUD's settings button and when the app loses focus; holds the game paused. Its
// parts are given by SettingsViewBuilder before the view manager loads the view.
#pragma once

#include "engine/core/Event.h"
#include "game/UI/Views/ViewScript.h"

namespace UI::Buttons {
class PressableButton;
}

namespace UI::Settings {
class LanguageSelector;
class SoundSettings;
}  // namespace UI::Settings

class SettingsView : public ViewScript {
public:
    struct Parts {
        UI::Settings::SoundSettings* soundSettings = nullptr;
        UI::Settings::LanguageSelector* languageSelector = nullptr;
        UI::Buttons::PressableButton* closeButton = nullptr;
        UI::Buttons::PressableButton* tutorialButton = nullptr;
    };

    ViewType Type() const override { return ViewType::Settings; }
    ViewGroup Group() const override { return ViewGroup::Focused; }

    void SetParts(const Parts& parts) { parts_ = parts; }
    const Parts& GetParts() const { return parts_; }

    // Leaves for the tutorial pages; the pause passes from this view to them within the call.
    void OpenTutorial();

protected:
    bool Pause() const override { return true; }
    void LoadView() override;
    void RegisterEvents() override;
    void UnregisterEvents() override;
    void OnBeingOpen() override;
    // The buttons stop reacting, so a second tap during the close animation does nothing.
    void OnBeingClosed() override;

private:
    bool HasParts() const { return parts_.closeButton != nullptr; }

    Parts parts_;
    engine::ScopedConnection closeClicked_;
    engine::ScopedConnection tutorialClicked_;
};
