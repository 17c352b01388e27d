/*
 * Matches the object's active state to the cheats flag and, with cheats on, ties the button's
 * click to the subclass's Swipe.
 */
#include "game/Systems/Testing/TestSwiper.h"

#include "engine/scene/SceneObject.h"
#include "game/Systems/LoadManager.h"
#include "game/UI/Buttons/PressableButton.h"

void TestSwiper::Initialize() {
    const bool cheats = LoadManager::CheatsEnabled();
    Object().SetActive(cheats);
    // A repeated call must not subscribe again. The flag is set only after subscribing, so a call
    // that found no button can be followed by one that does.
    if (!cheats || eventRegistered_) {
        return;
    }
    button_ = Object().GetComponent<UI::Buttons::PressableButton>();
    if (button_ == nullptr) {
        return;
    }
    button_->Initialize();
    click_ = button_->OnClick.Subscribe(this, &TestSwiper::Swipe);
    eventRegistered_ = true;
}
