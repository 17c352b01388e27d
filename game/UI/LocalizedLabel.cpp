/*
 * Writes the term's text into the label on construction and again after a language change, looking
 * the term up afresh each time.
 */
#include "game/UI/LocalizedLabel.h"

#include "engine/core/Runtime.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"

LocalizedLabel::LocalizedLabel(engine::Text& label, std::string term)
    : label_(label), term_(std::move(term)) {
    languageChanged_ =
        engine::Runtime::Current().Texts().OnLanguageChanged.Subscribe([this] { Refresh(); });
    Refresh();
}

void LocalizedLabel::Refresh() {
    label_.text = engine::Runtime::Current().Texts().Text(term_);
}
