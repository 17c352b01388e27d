#include "UI/Views/SettingsView.h"

#include "UI/Views/ViewManager.h"

void SettingsView::OpenTutorial() {
    Close();
    ViewManager::Instance()->Open(ViewType::Tutorial);
}
