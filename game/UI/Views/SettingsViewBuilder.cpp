/*
 * Loads the designers' settings file into a Layout, then adds the components to scene objects that
 * already exist, found by name. Build looks up all the elements before it adds anything and gives
 * the view its parts in one step at the end. The builder keeps only references to the layout,
 * button settings and sprite catalog, so these must outlive it.
 */
#include "game/UI/Views/SettingsViewBuilder.h"

#include "engine/content/ContentReader.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/Audio/SoundLibrary.h"
#include "game/UI/Buttons/PressableButton.h"
#include "game/UI/Buttons/SettingsButton.h"
#include "game/UI/Buttons/SoundButton.h"
#include "game/UI/Settings/LanguageSelector.h"
#include "game/UI/Views/SettingsView.h"

namespace {

// The values fill MuteLooks by position. All four are strings, so reordering its members without
// changing this line would still compile and swap the pictures.
SettingsViewBuilder::MuteLooks ReadLooks(const engine::ContentObject& object) {
    return {object.ReadText("normalFace"), object.ReadText("mutedFace"),
            object.ReadText("normalDepth"), object.ReadText("mutedDepth")};
}

// A missing element and one without the wanted component both give nullptr, so Build reports them
// alike.
template <class Part>
Part* FindComponent(engine::SceneObject& view, const char* name) {
    engine::SceneObject* object = view.Find(name);
    return object != nullptr ? object->GetComponent<Part>() : nullptr;
}

}  // namespace

// The reads are not checked one by one; the reader gathers their problems, and the single check at
// the end decides whether the layout may be used.
engine::Result<SettingsViewBuilder::Layout> SettingsViewBuilder::Layout::Load(
    const std::filesystem::path& contentDirectory, const SoundLibrary& sounds) {
    engine::ContentReader reader =
        engine::ContentReader::Open(contentDirectory / "scene" / "settings_view.json");
    const engine::ContentObject root = reader.Root();
    Layout layout;
    const engine::ContentObject volume = root.ReadObject("soundSettings");
    layout.soundSettings.valueJumpDuration =
        volume.ReadFloat("valueJumpDuration", engine::Range<float>{0.0f, 10.0f});
    layout.soundSettings.muteThreshold =
        volume.ReadFloat("muteThreshold", engine::Range<float>{0.0f, 1.0f});
    const engine::ContentObject sound = root.ReadObject("soundButton");
    // One content object describes both how a mute button presses and its four looks, so it is
    // read twice, here and by ReadLooks.
    layout.soundButton = Press::Read(sound, sounds);
    layout.soundLooks = ReadLooks(sound);
    const engine::ContentObject music = root.ReadObject("musicButton");
    layout.musicButton = Press::Read(music, sounds);
    layout.musicLooks = ReadLooks(music);
    layout.leftArrow = Press::Read(root.ReadObject("leftArrow"), sounds);
    layout.rightArrow = Press::Read(root.ReadObject("rightArrow"), sounds);
    layout.closeButton = Press::Read(root.ReadObject("closeButton"), sounds);
    layout.tutorialButton = Press::Read(root.ReadObject("tutorialButton"), sounds);
    layout.settingsButton = Press::Read(root.ReadObject("settingsButton"), sounds);
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<Layout>::Success(layout);
}

bool SettingsViewBuilder::Build(SettingsView& view, engine::AudioMixer& mixer) const {
    engine::SceneObject& object = view.Object();
    engine::SceneObject* soundObject = object.Find("Sound Button");
    engine::SceneObject* musicObject = object.Find("Music Button");
    // Each icon is looked up under its own button, because both children bear the same name and a
    // search from the view could not tell them apart.
    engine::SceneObject* soundIcon = soundObject != nullptr ? soundObject->Find("Icon") : nullptr;
    engine::SceneObject* musicIcon = musicObject != nullptr ? musicObject->Find("Icon") : nullptr;
    auto* soundSlider = FindComponent<engine::Slider>(object, "Sound Slider");
    auto* musicSlider = FindComponent<engine::Slider>(object, "Music Slider");
    engine::SceneObject* left = object.Find("Left Arrow");
    engine::SceneObject* right = object.Find("Right Arrow");
    engine::SceneObject* close = object.Find("Close Button");
    engine::SceneObject* tutorial = object.Find("Tutorial Button");
    // The two mute buttons are not tested themselves: an icon is found only through its button, so
    // a non-null icon proves the button exists. Returning here, before the first AddComponent,
    // leaves no half-built controls behind.
    if (soundIcon == nullptr || musicIcon == nullptr || soundSlider == nullptr ||
        musicSlider == nullptr || left == nullptr || right == nullptr || close == nullptr ||
        tutorial == nullptr) {
        object.GetRuntime().GetLog().Error(
            "The settings view needs \"Sound Button\" and \"Music Button\" (each with an "
            "\"Icon\"), \"Sound Slider\", \"Music Slider\", \"Left Arrow\", \"Right Arrow\", "
            "\"Close Button\" and \"Tutorial Button\"; its controls are left out");
        return false;
    }
    // Used for both mute buttons, so they differ only in their elements, press and sprite names.
    // The press is added first, since the SoundButton takes the result of AddTo as its argument.
    auto muteButton = [&](engine::SceneObject& button, engine::SceneObject& icon,
                          const Press& press, const MuteLooks& names) -> UI::Buttons::SoundButton& {
        UI::Buttons::SoundButton::Looks looks;
        looks.faceGraphic = icon.GetComponent<engine::Image>();
        looks.depthGraphic = button.GetComponent<engine::Image>();
        // A look that is missing keeps what the element shows.
        auto sprite = [&](const std::string& name, engine::Image* shown) {
            if (const engine::Sprite* found = sprites_.Find(name)) {
                return *found;
            }
            object.GetRuntime().GetLog().Error("settings_view.json names the missing sprite \"" +
                                               name + "\"");
            // With a mutedFace that the catalog lacks, the muted state gets the picture the icon
            // shows now. If there is no image, or it has no sprite, the look becomes an empty
            // sprite.
            return shown != nullptr && shown->sprite ? *shown->sprite : engine::Sprite{};
        };
        // Faces fall back to the icon's image and depths to the button's own, so a missing depth
        // never takes over the face picture.
        looks.normalFaceSprite = sprite(names.normalFace, looks.faceGraphic);
        looks.mutedFaceSprite = sprite(names.mutedFace, looks.faceGraphic);
        looks.normalDepthSprite = sprite(names.normalDepth, looks.depthGraphic);
        looks.mutedDepthSprite = sprite(names.mutedDepth, looks.depthGraphic);
        return button.AddComponent<UI::Buttons::SoundButton>(
            press.AddTo(object, button, buttons_, "The settings"), looks);
    };
    SettingsView::Parts parts;
    UI::Buttons::SoundButton& soundButton =
        muteButton(*soundObject, *soundIcon, layout_.soundButton, layout_.soundLooks);
    UI::Buttons::SoundButton& musicButton =
        muteButton(*musicObject, *musicIcon, layout_.musicButton, layout_.musicLooks);
    // Sound comes before music in both the buttons and the sliders; the types are the same, so a
    // swapped pair would compile and control the wrong volume.
    parts.soundSettings = &object.AddComponent<UI::Settings::SoundSettings>(
        mixer, soundButton, musicButton, *soundSlider, *musicSlider, layout_.soundSettings);
    // C++ does not fix which of the two AddTo calls runs first, so nothing may rely on the left
    // arrow being made before the right.
    parts.languageSelector = &object.AddComponent<UI::Settings::LanguageSelector>(
        layout_.leftArrow.AddTo(object, *left, buttons_, "The settings"),
        layout_.rightArrow.AddTo(object, *right, buttons_, "The settings"));
    parts.closeButton = &layout_.closeButton.AddTo(object, *close, buttons_, "The settings");
    parts.tutorialButton =
        &layout_.tutorialButton.AddTo(object, *tutorial, buttons_, "The settings");
    // From here on the view counts as having parts, so this stays last, once all four pointers are
    // set.
    view.SetParts(parts);
    return true;
}

// The gear belongs to the HUD and not to the settings view, so it is passed to AddTo both as the
// owning object and as the button.
UI::Buttons::SettingsButton& SettingsViewBuilder::BuildSettingsButton(
    engine::SceneObject& gear) const {
    return gear.AddComponent<UI::Buttons::SettingsButton>(
        layout_.settingsButton.AddTo(gear, gear, buttons_, "The settings"));
}

// If the canvas holds several settings views, the first one found is used and the rest are
// ignored; FindSettingsButton follows the same rule.
SettingsView* SettingsViewBuilder::FindView(const engine::SceneObject& canvas) {
    std::vector<SettingsView*> views;
    canvas.GetComponentsInChildren(views, true);
    return views.empty() ? nullptr : views.front();
}

UI::Buttons::SettingsButton* SettingsViewBuilder::FindSettingsButton(
    const engine::SceneObject& canvas) {
    std::vector<UI::Buttons::SettingsButton*> buttons;
    canvas.GetComponentsInChildren(buttons, true);
    return buttons.empty() ? nullptr : buttons.front();
}
