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

SettingsViewBuilder::Press ReadPress(const engine::ContentObject& object,
                                     const SoundLibrary& sounds) {
    SettingsViewBuilder::Press press;
    press.moveElements = object.ReadTextArray("moveElements");
    press.darkenElements = object.ReadTextArray("darkenElements");
    press.moveOffset = object.ReadFloat("moveOffset", engine::Range<float>{-100.0f, 100.0f});
    press.clickSound = sounds.Read(object, "clickSound");
    return press;
}

SettingsViewBuilder::MuteLooks ReadLooks(const engine::ContentObject& object) {
    return {object.ReadText("normalFace"), object.ReadText("mutedFace"),
            object.ReadText("normalDepth"), object.ReadText("mutedDepth")};
}

// The element of that name: the button itself or one of its parts, else anywhere in the view
// (names repeat between buttons, such as each mute button's "Icon").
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

template <class Part>
Part* FindComponent(engine::SceneObject& view, const char* name) {
    engine::SceneObject* object = view.Find(name);
    return object != nullptr ? object->GetComponent<Part>() : nullptr;
}

}  // namespace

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
    layout.soundButton = ReadPress(sound, sounds);
    layout.soundLooks = ReadLooks(sound);
    const engine::ContentObject music = root.ReadObject("musicButton");
    layout.musicButton = ReadPress(music, sounds);
    layout.musicLooks = ReadLooks(music);
    layout.leftArrow = ReadPress(root.ReadObject("leftArrow"), sounds);
    layout.rightArrow = ReadPress(root.ReadObject("rightArrow"), sounds);
    layout.closeButton = ReadPress(root.ReadObject("closeButton"), sounds);
    layout.tutorialButton = ReadPress(root.ReadObject("tutorialButton"), sounds);
    layout.settingsButton = ReadPress(root.ReadObject("settingsButton"), sounds);
    if (!reader.Ok()) {
        return engine::Fail(reader.Error());
    }
    return engine::Result<Layout>::Success(layout);
}

bool SettingsViewBuilder::Build(SettingsView& view, engine::AudioMixer& mixer) const {
    engine::SceneObject& object = view.Object();
    engine::SceneObject* soundObject = object.Find("Sound Button");
    engine::SceneObject* musicObject = object.Find("Music Button");
    engine::SceneObject* soundIcon = soundObject != nullptr ? soundObject->Find("Icon") : nullptr;
    engine::SceneObject* musicIcon = musicObject != nullptr ? musicObject->Find("Icon") : nullptr;
    auto* soundSlider = FindComponent<engine::Slider>(object, "Sound Slider");
    auto* musicSlider = FindComponent<engine::Slider>(object, "Music Slider");
    engine::SceneObject* left = object.Find("Left Arrow");
    engine::SceneObject* right = object.Find("Right Arrow");
    engine::SceneObject* close = object.Find("Close Button");
    engine::SceneObject* tutorial = object.Find("Tutorial Button");
    if (soundIcon == nullptr || musicIcon == nullptr || soundSlider == nullptr ||
        musicSlider == nullptr || left == nullptr || right == nullptr || close == nullptr ||
        tutorial == nullptr) {
        object.GetRuntime().GetLog().Error(
            "The settings view needs \"Sound Button\" and \"Music Button\" (each with an "
            "\"Icon\"), \"Sound Slider\", \"Music Slider\", \"Left Arrow\", \"Right Arrow\", "
            "\"Close Button\" and \"Tutorial Button\"; its controls are left out");
        return false;
    }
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
            return shown != nullptr && shown->sprite ? *shown->sprite : engine::Sprite{};
        };
        looks.normalFaceSprite = sprite(names.normalFace, looks.faceGraphic);
        looks.mutedFaceSprite = sprite(names.mutedFace, looks.faceGraphic);
        looks.normalDepthSprite = sprite(names.normalDepth, looks.depthGraphic);
        looks.mutedDepthSprite = sprite(names.mutedDepth, looks.depthGraphic);
        return button.AddComponent<UI::Buttons::SoundButton>(AddPressable(object, button, press),
                                                             looks);
    };
    SettingsView::Parts parts;
    UI::Buttons::SoundButton& soundButton =
        muteButton(*soundObject, *soundIcon, layout_.soundButton, layout_.soundLooks);
    UI::Buttons::SoundButton& musicButton =
        muteButton(*musicObject, *musicIcon, layout_.musicButton, layout_.musicLooks);
    parts.soundSettings = &object.AddComponent<UI::Settings::SoundSettings>(
        mixer, soundButton, musicButton, *soundSlider, *musicSlider, layout_.soundSettings);
    parts.languageSelector = &object.AddComponent<UI::Settings::LanguageSelector>(
        AddPressable(object, *left, layout_.leftArrow),
        AddPressable(object, *right, layout_.rightArrow));
    parts.closeButton = &AddPressable(object, *close, layout_.closeButton);
    parts.tutorialButton = &AddPressable(object, *tutorial, layout_.tutorialButton);
    view.SetParts(parts);
    return true;
}

UI::Buttons::SettingsButton& SettingsViewBuilder::BuildSettingsButton(
    engine::SceneObject& gear) const {
    return gear.AddComponent<UI::Buttons::SettingsButton>(
        AddPressable(gear, gear, layout_.settingsButton));
}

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

UI::Buttons::PressableButton& SettingsViewBuilder::AddPressable(engine::SceneObject& view,
                                                                engine::SceneObject& button,
                                                                const Press& press) const {
    auto& pressable = button.AddComponent<UI::Buttons::PressableButton>(buttons_);
    engine::Log& log = view.GetRuntime().GetLog();
    for (const std::string& name : press.moveElements) {
        engine::SceneObject* element = FindPart(view, button, name);
        auto* rect = element != nullptr ? element->GetComponent<engine::RectTransform>() : nullptr;
        if (rect == nullptr) {
            log.Error("The settings have no element \"" + name + "\" to sink");
            continue;
        }
        pressable.moveElements.push_back(rect);
    }
    for (const std::string& name : press.darkenElements) {
        engine::SceneObject* element = FindPart(view, button, name);
        auto* graphic = element != nullptr ? element->GetComponent<engine::Graphic>() : nullptr;
        if (graphic == nullptr) {
            log.Error("The settings have no element \"" + name + "\" to darken");
            continue;
        }
        pressable.darkenElements.push_back(graphic);
    }
    pressable.moveOffset = press.moveOffset;
    pressable.SetClickSound(press.clickSound);
    return pressable;
}
