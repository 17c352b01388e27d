#include "game/UI/Views/SettingsView.h"

#include "game/UI/Views/ViewManager.h"

void SettingsView::OpenTutorial() {
    Close();
    ViewManager::Instance()->Open(ViewType::Tutorial);
}
