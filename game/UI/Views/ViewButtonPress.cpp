/*
 * Carries a button's press description from content to the scene. Read keeps the elements as plain
 * names, and AddTo later resolves them against a real view and fills a new PressableButton with
 * what it finds. AddTo leaves the description unchanged, so it can be applied more than once.
 */
#include "game/UI/Views/ViewButtonPress.h"

#include "engine/content/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/Audio/SoundLibrary.h"
#include "game/UI/Buttons/PressableButton.h"

namespace {

// Goes from the narrowest place to the widest. If two buttons each hold an "Icon", a search for
// the second button stops at its own and never reaches the view. Returns what the view's search
// gives when the button has no such part.
engine::SceneObject* FindPart(engine::SceneObject& view, engine::SceneObject& button,
                              const std::string& name) {
    if (button.Name() == name) {
        return &button;
    }
    if (engine::SceneObject* part = button.Find(name)) {
        return part;
    }
    return view.Find(name);
}

}  // namespace

ViewButtonPress ViewButtonPress::Read(const engine::ContentObject& object,
                                      const SoundLibrary& sounds) {
    ViewButtonPress press;
    press.moveElements = object.ReadTextArray("moveElements");
    press.darkenElements = object.ReadTextArray("darkenElements");
    press.moveOffset = object.ReadFloat("moveOffset", engine::Range<float>{-100.0f, 100.0f});
    press.clickSound = sounds.Read(object, "clickSound");
    return press;
}

UI::Buttons::PressableButton& ViewButtonPress::AddTo(engine::SceneObject& view,
                                                     engine::SceneObject& button,
                                                     const UI::Buttons::ButtonSettings& settings,
                                                     std::string_view viewName) const {
    auto& pressable = button.AddComponent<UI::Buttons::PressableButton>(settings);
    engine::Log& log = view.GetRuntime().GetLog();
    const auto missing = [&](const std::string& name, const char* what) {
        log.Error(std::string(viewName) + " has no element \"" + name + "\" to " + what);
    };
    for (const std::string& name : moveElements) {
        engine::SceneObject* element = FindPart(view, button, name);
        // An element that exists but has no RectTransform is treated like a name that was not
        // found: it is logged, and the loop goes on with the next name.
        auto* rect = element != nullptr ? element->GetComponent<engine::RectTransform>() : nullptr;
        if (rect == nullptr) {
            missing(name, "sink");
            continue;
        }
        pressable.moveElements.push_back(rect);
    }
    // Resolved independently of the list above, so one name may stand in both and then sinks and
    // darkens.
    for (const std::string& name : darkenElements) {
        engine::SceneObject* element = FindPart(view, button, name);
        auto* graphic = element != nullptr ? element->GetComponent<engine::Graphic>() : nullptr;
        if (graphic == nullptr) {
            missing(name, "darken");
            continue;
        }
        pressable.darkenElements.push_back(graphic);
    }
    pressable.moveOffset = moveOffset;
    pressable.SetClickSound(clickSound);
    return pressable;
}
