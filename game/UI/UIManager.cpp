#include "UI/UIManager.h"

#include "UI/Popup.h"

UIManager::~UIManager() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void UIManager::Initialize() {
    instance_ = this;
    // The popup starts hidden; its first Show brings it in.
    if (popup_ != nullptr) {
        popup_->Initialize();
    }
}
