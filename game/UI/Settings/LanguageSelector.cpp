/*
 * Steps through the language list and applies the choice. Initialize wires the arrows and loads
 * the list; after that an arrow moves currentLanguage_, and UpdateLanguage passes it to the
 * localization service and saves it. The list is copied at load, and the index always refers to
 * that copy.
 */
#include "game/UI/Settings/LanguageSelector.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Localization.h"
#include "game/Systems/SaveCheck.h"
#include "game/UI/Buttons/PressableButton.h"

namespace UI::Settings {

void LanguageSelector::CheckSave(SaveCheck& check) {
    // A save without the key is fine: SavedIndex then falls back to the current language.
    if (!check.Has(LanguageKey)) {
        return;
    }
    const std::optional<int> index = check.Int(LanguageKey);
    if (index && *index < 0) {
        check.Problem("\"Language\" is " + std::to_string(*index) + ", an index is 0 or more");
    }
}

void LanguageSelector::Initialize() {
    leftClicked_ = leftArrow_.OnClick.Subscribe([this] { PreviousFlag(); });
    rightClicked_ = rightArrow_.OnClick.Subscribe([this] { NextFlag(); });
    leftArrow_.Initialize();
    rightArrow_.Initialize();
    LoadLanguages();
}

int LanguageSelector::SavedIndex(const std::vector<std::string>& languages,
                                 const std::string& current) {
    const auto found = std::find(languages.begin(), languages.end(), current);
    const int count = static_cast<int>(languages.size());
    const int currentIndex =
        found == languages.end() ? 0 : static_cast<int>(found - languages.begin());
    const int saved = engine::Runtime::Current().Prefs().GetInt(LanguageKey, currentIndex);
    // With three languages and the third one current, no saved value gives 2, but a saved 5 gives
    // 0, not 2: the current language only stands in for a missing value.
    return saved >= 0 && saved < count ? saved : 0;
}

void LanguageSelector::LoadLanguages() {
    engine::Localization& texts = engine::Runtime::Current().Texts();
    languageList_ = texts.Languages();
    currentLanguage_ = SavedIndex(languageList_, texts.CurrentLanguage());
    // Also writes the index back, so a saved one outside the list is replaced by 0 as soon as the
    // row loads.
    UpdateLanguage();
}

void LanguageSelector::UpdateLanguage() {
    // A service without languages has nothing to choose from.
    if (languageList_.empty()) {
        return;
    }
    engine::Runtime& runtime = engine::Runtime::Current();
    runtime.Texts().SetCurrentLanguage(languageList_[static_cast<size_t>(currentLanguage_)]);
    runtime.Prefs().SetInt(LanguageKey, currentLanguage_);
}

void LanguageSelector::NextFlag() {
    if (languageList_.empty()) {
        return;
    }
    currentLanguage_ = (currentLanguage_ + 1) % static_cast<int>(languageList_.size());
    UpdateLanguage();
}

void LanguageSelector::PreviousFlag() {
    if (languageList_.empty()) {
        return;
    }
    // Stepping back from 0 gives -1, which the list's size brings to the last index: 2 for three
    // languages.
    currentLanguage_ -= 1;
    if (currentLanguage_ < 0) {
        currentLanguage_ += static_cast<int>(languageList_.size());
    }
    UpdateLanguage();
}

}  // namespace UI::Settings
