#include "game/UI/Views/TutorialView.h"

#include "game/UI/Views/ViewManager.h"

void TutorialView::OnCloseButtonPressed() {
    Close();
    ViewManager::Instance()->Open(ViewType::Settings);
}
