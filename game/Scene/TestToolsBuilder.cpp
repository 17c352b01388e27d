/*
 * Equips HUD elements that already exist with the test components listed in the layout. Each entry
 * is looked up by element name, its component is added to that element, and a pointer to it joins
 * the returned list. The elements and their labels must therefore be built before this runs.
 */
#include "game/Scene/TestToolsBuilder.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/Systems/Testing/SetActiveOnCheats.h"
#include "game/Systems/Testing/TowerSwiper.h"
#include "game/Systems/Testing/WaveSwiper.h"
#include "game/UI/Buttons/PressableButton.h"
#include "game/UI/ShadowText.h"

// The result keeps the order of the layout's entries but can be shorter, since an entry whose
// element is missing adds nothing.
std::vector<ITestComponent*> TestToolsBuilder::Build(engine::SceneObject& hud) const {
    using Kind = ViewsLayout::TestComponent::Kind;
    std::vector<ITestComponent*> components;
    engine::Log& log = hud.GetRuntime().GetLog();
    for (const ViewsLayout::TestComponent& entry : layout_.testComponents) {
        engine::SceneObject* object = hud.Find(entry.object);
        if (object == nullptr) {
            log.Error("The HUD has no element \"" + entry.object + "\" for a test component");
            continue;
        }
        if (entry.kind == Kind::SetActiveOnCheats) {
            components.push_back(&object->AddComponent<SetActiveOnCheats>());
            continue;
        }
        engine::SceneObject* labelObject = hud.Find(entry.label);
        ShadowText* label =
            labelObject != nullptr ? labelObject->GetComponent<ShadowText>() : nullptr;
        // Unlike a missing element, a missing label does not drop the entry: the swiper is still
        // added and receives nullptr as its label.
        if (label == nullptr) {
            log.Error("The HUD has no shadow text \"" + entry.label + "\" for a swiper");
        }
        auto& button = object->AddComponent<UI::Buttons::PressableButton>(buttons_);
        // The image is optional; without one, nothing is added to the button's darkenElements
        // here.
        if (auto* image = object->GetComponent<engine::Image>()) {
            button.darkenElements.push_back(image);
        }
        const auto direction =
            entry.right ? TestSwiper::SwipeDirection::Right : TestSwiper::SwipeDirection::Left;
        // SetActiveOnCheats entries have already left the loop body, so the else branch means
        // WaveSwiper. A new Kind would also land there unless it gets a branch of its own.
        if (entry.kind == Kind::TowerSwiper) {
            components.push_back(&object->AddComponent<TowerSwiper>(direction, label));
        } else {
            components.push_back(&object->AddComponent<WaveSwiper>(direction, label));
        }
    }
    return components;
}
