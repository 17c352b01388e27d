/*
 * Passes the view's life cycle on to its controls and turns the two button clicks into closing or
 * moving on to the tutorial. Without parts the hooks that use them return early, so the view has
 * no working controls but does not touch null pointers.
 */
#include "game/UI/Views/SettingsView.h"

#include "game/UI/Buttons/PressableButton.h"
#include "game/UI/Settings/LanguageSelector.h"
#include "game/UI/Settings/SoundSettings.h"
#include "game/UI/Views/ViewManager.h"

void SettingsView::OpenTutorial() {
    Close();
    ViewManager::Instance()->Open(ViewType::Tutorial);
}

void SettingsView::LoadView() {
    // HasParts tests the close button alone; that is enough because SettingsViewBuilder hands over
    // all the parts together or none.
    if (!HasParts()) {
        return;
    }
    parts_.soundSettings->Initialize();
    parts_.languageSelector->Initialize();
    parts_.closeButton->Initialize();
    parts_.tutorialButton->Initialize();
}

void SettingsView::RegisterEvents() {
    if (!HasParts()) {
        return;
    }
    closeClicked_ = parts_.closeButton->OnClick.Subscribe([this] { Close(); });
    tutorialClicked_ = parts_.tutorialButton->OnClick.Subscribe([this] { OpenTutorial(); });
}

void SettingsView::UnregisterEvents() {
    closeClicked_.Disconnect();
    tutorialClicked_.Disconnect();
}

void SettingsView::OnBeingOpen() {
    if (!HasParts()) {
        return;
    }
    parts_.closeButton->PrepareButton();
    parts_.closeButton->SetInteractable(true);
    parts_.tutorialButton->SetInteractable(true);
}

void SettingsView::OnBeingClosed() {
    if (!HasParts()) {
        return;
    }
    parts_.closeButton->SetInteractable(false);
    parts_.tutorialButton->SetInteractable(false);
}
