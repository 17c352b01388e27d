/*
 * Turns a click on the wrapped button into opening the settings view; the view manager is fetched
 * once in Initialize, and without one a click does nothing.
 */
#include "game/UI/Buttons/SettingsButton.h"

#include "game/UI/Buttons/PressableButton.h"
#include "game/UI/Views/ViewManager.h"

namespace UI::Buttons {

void SettingsButton::Initialize() {
    viewManager_ = ViewManager::Instance();
    clicked_ = button_.OnClick.Subscribe([this] { OpenSettings(); });
    button_.Initialize();
}

void SettingsButton::OpenSettings() {
    if (viewManager_ != nullptr) {
        viewManager_->Open(ViewType::Settings);
    }
}

}  // namespace UI::Buttons
