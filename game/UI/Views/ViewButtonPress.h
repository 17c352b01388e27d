// How one pressable button of a view behaves, as the view's content file describes it: elements,
// by name, that sink and darken while it is pressed, how far they sink, and its click sound. The
// view builders read it with their layout and make the button's PressableButton from it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class SoundLibrary;
struct SoundData;

namespace engine {
class ContentObject;
class SceneObject;
}  // namespace engine

namespace UI::Buttons {
struct ButtonSettings;
class PressableButton;
}  // namespace UI::Buttons

struct ViewButtonPress {
    std::vector<std::string> moveElements;
    std::vector<std::string> darkenElements;
    float moveOffset = 0.0f;
    const SoundData* clickSound = nullptr;

    static ViewButtonPress Read(const engine::ContentObject& object, const SoundLibrary& sounds);

    // Adds the pressable part to `button`. Each named element is looked for in the button first
    // (the button itself or one of its parts), then anywhere in `view`, since names repeat
    // between buttons; a missing one is left out with one error line naming `viewName`.
    UI::Buttons::PressableButton& AddTo(engine::SceneObject& view, engine::SceneObject& button,
                                        const UI::Buttons::ButtonSettings& settings,
                                        std::string_view viewName) const;
};
