// The localization service: the enabled languages, the current language, and the text of a term
// in it, read from a terms table (a term column, then one column per language). The runtime owns
// it; the front end loads the table at start and the settings switch the language.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Localization {
public:
    // Reads a terms table: a header row "Term,English,Spanish,..." in which a language column is
    // enabled when its header is not empty, then one row per term. On failure the table loaded
    // before stays in use and `error` holds one line naming the file and the line.
    bool Load(const std::filesystem::path& file, std::string& error);
    // The same from text in memory; `source` names it in errors.
    bool LoadText(std::string_view csv, std::string_view source, std::string& error);

    // Enabled languages in column order.
    const std::vector<std::string>& Languages() const { return languages_; }
    const std::string& CurrentLanguage() const { return current_; }
    // A language that is not enabled is refused with a logged line.
    void SetCurrentLanguage(std::string_view language);

    // The term's text in the current language; the first language's text when that cell is
    // empty; the term itself when no language has a text for it (logged once per term).
    std::string Text(std::string_view term) const;

    // Raised after every change of the current language (also by a reload that changes it), so
    // views can re-read their texts.
    Event<> OnLanguageChanged;

private:
    void SelectLanguage(size_t index);

    std::vector<std::string> languages_;
    std::string current_;
    size_t currentIndex_ = 0;
    // Per term, one text per enabled language.
    std::map<std::string, std::vector<std::string>, std::less<>> texts_;
    mutable std::set<std::string, std::less<>> reportedUnknown_;
};

}  // namespace engine
