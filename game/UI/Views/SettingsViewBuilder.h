// Makes the settings view's parts on the elements that views.json lays out for it: the two mute
// buttons ("Sound Button", "Music Button", each with its "Icon") and sliders ("Sound Slider",
// "Music Slider") under SoundSettings, the "Left Arrow" and "Right Arrow" under the
// LanguageSelector, and the pressable "Close Button" and "Tutorial Button"; and the HUD's gear
// ("Settings Button") as the SettingsButton. The designers describe the pressed parts, sounds,
// muted looks and volume tuning in content/scene/settings_view.json. The game scene runs it after
// the views are built and before the view manager loads them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/UI/Settings/SoundSettings.h"
#include "game/UI/Views/ViewButtonPress.h"

class SettingsView;
class SoundLibrary;
struct SoundData;

namespace engine {
class AudioMixer;
class SceneObject;
class SpriteCatalog;
}  // namespace engine

namespace UI::Buttons {
struct ButtonSettings;
class PressableButton;
class SettingsButton;
}  // namespace UI::Buttons

class SettingsViewBuilder {
public:
    using Press = ViewButtonPress;

    // A mute button's sprites: the face is its "Icon", the depth the button's own image.
    struct MuteLooks {
        std::string normalFace;
        std::string mutedFace;
        std::string normalDepth;
        std::string mutedDepth;
    };

    struct Layout {
        UI::Settings::SoundSettings::Settings soundSettings;
        Press soundButton;
        MuteLooks soundLooks;
        Press musicButton;
        MuteLooks musicLooks;
        Press leftArrow;
        Press rightArrow;
        Press closeButton;
        Press tutorialButton;
        Press settingsButton;

        static engine::Result<Layout> Load(const std::filesystem::path& contentDirectory,
                                           const SoundLibrary& sounds);
    };

    SettingsViewBuilder(const Layout& layout, const UI::Buttons::ButtonSettings& buttons,
                        const engine::SpriteCatalog& sprites)
        : layout_(layout), buttons_(buttons), sprites_(sprites) {}

    // False, with one error line, when the view lacks one of the elements; the view then keeps
    // no parts and its buttons do nothing.
    bool Build(SettingsView& view, engine::AudioMixer& mixer) const;
    // The gear on the HUD's "Settings Button" image.
    UI::Buttons::SettingsButton& BuildSettingsButton(engine::SceneObject& gear) const;

    // The settings view under the game canvas, and the HUD's gear; nullptr when there is none.
    static SettingsView* FindView(const engine::SceneObject& canvas);
    static UI::Buttons::SettingsButton* FindSettingsButton(const engine::SceneObject& canvas);

private:
    const Layout& layout_;
    const UI::Buttons::ButtonSettings& buttons_;
    const engine::SpriteCatalog& sprites_;
};
