/*
 * Loads a table of terms and answers texts in the current language. Load reads the file and passes
 * it to LoadText, which builds everything in locals and replaces the members only after the last
 * check, so a rejected table leaves the previous one in use. Each term keeps one cell per language
 * in the order of languages_, so currentIndex_ selects both the language and its cell. Reloads and
 * language changes both go through SelectLanguage, which keeps the index and the name in step.
 */
#include "engine/text/Localization.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/text/CsvReader.h"

namespace engine {

namespace {

void Report(const std::string& text) {
    if (Runtime::HasCurrent()) {
        Runtime::Current().GetLog().Error(text);
    } else {
        std::fprintf(stderr, "error: %s\n", text.c_str());
    }
}

// Strips spaces and tabs only; a line break inside a quoted cell stays.
std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Cells are not trimmed here: a row of bare commas is blank, but one holding a single space is not
// and fails later for lacking a term.
bool IsBlank(const CsvReader::Row& row) {
    return std::all_of(row.fields.begin(), row.fields.end(),
                       [](const std::string& field) { return field.empty(); });
}

std::string At(std::string_view source, int line, std::string_view reason) {
    return std::string(source) + ":" + std::to_string(line) + ": " + std::string(reason);
}

}  // namespace

bool Localization::Load(const std::filesystem::path& file, std::string& error) {
    // Binary mode leaves line breaks as they are for the CSV reader to interpret.
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream content;
    if (!stream || !(content << stream.rdbuf())) {
        error = file.string() + ": cannot read the terms table";
        return false;
    }
    return LoadText(content.str(), file.string(), error);
}

bool Localization::LoadText(std::string_view csv, std::string_view source, std::string& error) {
    std::vector<CsvReader::Row> rows;
    CsvReader::Failure failure;
    if (!CsvReader::Parse(csv, rows, failure)) {
        error = At(source, failure.line, failure.reason);
        return false;
    }
    if (rows.empty()) {
        error = std::string(source) + ": the terms table is empty (it needs a header row " +
                "\"Term,English,...\")";
        return false;
    }
    const CsvReader::Row& header = rows.front();
    // Taking front() is valid because the parser gives each row at least one field.
    if (Trimmed(header.fields.front()) != "Term") {
        error = At(source, header.line, "the first column must be headed \"Term\"");
        return false;
    }
    // Columns with an empty header are switched off: their cells are not read.
    std::vector<std::string> languages;
    // Maps each language to its place in the table: the header "Term,English,,German" gives
    // languages {English, German} and columns {1, 3}.
    std::vector<size_t> columns;
    for (size_t column = 1; column < header.fields.size(); ++column) {
        std::string name = Trimmed(header.fields[column]);
        if (name.empty()) {
            continue;
        }
        if (std::find(languages.begin(), languages.end(), name) != languages.end()) {
            error = At(source, header.line, "the language \"" + name + "\" has two columns");
            return false;
        }
        languages.push_back(std::move(name));
        columns.push_back(column);
    }
    if (languages.empty()) {
        error = At(source, header.line, "no language column has a name");
        return false;
    }

    std::map<std::string, std::vector<std::string>, std::less<>> texts;
    std::map<std::string, int, std::less<>> firstLine;
    for (auto row = rows.begin() + 1; row != rows.end(); ++row) {
        if (IsBlank(*row)) {
            continue;
        }
        if (row->fields.size() > header.fields.size()) {
            error = At(source, row->line,
                       std::to_string(row->fields.size()) + " cells, but the header has " +
                           std::to_string(header.fields.size()) + " columns");
            return false;
        }
        std::string term = Trimmed(row->fields.front());
        if (term.empty()) {
            error = At(source, row->line, "a row with texts but no term");
            return false;
        }
        if (auto seen = firstLine.find(term); seen != firstLine.end()) {
            error =
                At(source, row->line,
                   "the term \"" + term + "\" is already on line " + std::to_string(seen->second));
            return false;
        }
        // Spreadsheets drop trailing empty cells; those read as empty texts.
        std::vector<std::string> cells;
        // With columns {1, 3}, the row "Yes,Yes,x" gives {"Yes", ""}: column 2 is skipped and the
        // missing column 3 reads as empty. Every term thus gets exactly as many cells as there are
        // languages.
        for (size_t column : columns) {
            cells.push_back(column < row->fields.size() ? row->fields[column] : std::string());
        }
        // The line must be recorded first, since the next statement moves the term away.
        firstLine.emplace(term, row->line);
        texts.emplace(std::move(term), std::move(cells));
    }

    languages_ = std::move(languages);
    texts_ = std::move(texts);
    // A term still without text in the new table is reported once more.
    reportedUnknown_.clear();
    // The language chosen before survives a reload when the new table still offers it.
    const auto kept = std::find(languages_.begin(), languages_.end(), current_);
    // Looked up by name because the language may have moved to another column. Index 0 exists, as
    // a table without languages was refused above.
    SelectLanguage(kept != languages_.end() ? static_cast<size_t>(kept - languages_.begin()) : 0);
    return true;
}

void Localization::SetCurrentLanguage(std::string_view language) {
    const auto found = std::find(languages_.begin(), languages_.end(), language);
    if (found == languages_.end()) {
        Report("the language \"" + std::string(language) +
               "\" is not among the enabled languages; the language stays \"" + current_ + "\"");
        return;
    }
    SelectLanguage(static_cast<size_t>(found - languages_.begin()));
}

// The index is set before the early return, since a reload can move the same language to another
// position. Such a reload raises no event, even if texts changed. The event comes last, so its
// handlers already read the new language.
void Localization::SelectLanguage(size_t index) {
    currentIndex_ = index;
    if (current_ == languages_[index]) {
        return;
    }
    current_ = languages_[index];
    OnLanguageChanged.Raise();
}

// Tries the current language, then the first one, then returns the term itself. With cells {"Yes",
// ""} and index 1 the answer is "Yes", and nothing is logged.
std::string Localization::Text(std::string_view term) const {
    if (auto it = texts_.find(term); it != texts_.end()) {
        const std::vector<std::string>& cells = it->second;
        if (!cells[currentIndex_].empty()) {
            return cells[currentIndex_];
        }
        if (!cells.front().empty()) {
            return cells.front();
        }
    }
    // The insert succeeds only the first time, so a text asked for every frame logs one error per
    // loaded table.
    if (reportedUnknown_.insert(std::string(term)).second) {
        Report("the localization term \"" + std::string(term) + "\" has no text");
    }
    return std::string(term);
}

}  // namespace engine
