// The localization service: the enabled languages, the current language, and the text of a term
// in it, read from a terms table (a term column, then one column per language).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Localization {
public:
    const std::vector<std::string>& Languages() const { return languages_; }
    const std::string& CurrentLanguage() const { return current_; }
    void SetCurrentLanguage(std::string_view language) { current_ = std::string(language); }

private:
    std::vector<std::string> languages_;
    std::string current_;
};

}  // namespace engine
