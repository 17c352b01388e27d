#include "UI/Views/TutorialView.h"

#include "UI/Views/ViewManager.h"

void TutorialView::OnCloseButtonPressed() {
    Close();
    ViewManager::Instance()->Open(ViewType::Settings);
}
