// The language row of the settings view: two arrows step through the enabled languages of the
// localization service, wrapping round at both ends. The choice is saved as its index in that
// list ("Language"), which the loading screen reads at the next start.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace UI::Buttons {
class PressableButton;
}

class SaveCheck;

namespace UI::Settings {

class LanguageSelector : public engine::Component {
public:
    static constexpr const char* LanguageKey = "Language";

    // The saved language against what play saves: an int index, never negative (an index past
    // the list is left alone: languages may have been removed since, and the start falls back to
    // the first).
    static void CheckSave(SaveCheck& check);

    LanguageSelector(Buttons::PressableButton& leftArrow, Buttons::PressableButton& rightArrow)
        : leftArrow_(leftArrow), rightArrow_(rightArrow) {}

    // Listens to both arrows, initializes them and brings the saved language back. Called by
    // the settings view as it loads.
    void Initialize();
    void NextFlag();
    void PreviousFlag();

    int CurrentLanguage() const { return currentLanguage_; }

    // The index among `languages` to start in: the saved one, else the index of `current`. A
    // saved index outside the list (languages were removed since, or a damaged store) and a
    // current language missing from it both give the first language rather than failing. The
    // loading screen chooses the language of a start the same way.
    static int SavedIndex(const std::vector<std::string>& languages, const std::string& current);

private:
    void LoadLanguages();
    void UpdateLanguage();

    Buttons::PressableButton& leftArrow_;
    Buttons::PressableButton& rightArrow_;
    int currentLanguage_ = 0;
    std::vector<std::string> languageList_;
    engine::ScopedConnection leftClicked_;
    engine::ScopedConnection rightClicked_;
};

}  // namespace UI::Settings
