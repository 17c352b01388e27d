/*
 * Splits CSV text into rows in one forward pass. Parse and the two field readers share a Cursor: a
 * reader starts on the first character of a field and, on success, leaves the cursor on a comma, a
 * row end or the end of the text, which is how Parse chooses between another field and another
 * row. A failed read ends the pass, and rows finished before it stay in the output.
 */
#include "engine/text/CsvReader.h"

namespace engine {

namespace {

// Walks the text once, keeping the line number for rows and error reports.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return position_ >= text_.size(); }
    // Peek and Take do no bounds check, so callers must rule out AtEnd first.
    char Peek() const { return text_[position_]; }
    bool AtRowEnd() const { return AtEnd() || Peek() == '\n' || Peek() == '\r'; }
    int Line() const { return line_; }
    char Take() { return text_[position_++]; }
    void Skip(std::string_view prefix) {
        if (text_.substr(position_).starts_with(prefix)) {
            position_ += prefix.size();
        }
    }

    // Consumes one line break of any of the three conventions.
    void TakeLineBreak() {
        // CRLF must count as one break; otherwise it would add an empty row and shift later line
        // numbers.
        if (Take() == '\r' && !AtEnd() && Peek() == '\n') {
            ++position_;
        }
        ++line_;
    }

private:
    std::string_view text_;
    size_t position_ = 0;
    int line_ = 1;
};

// Expects the cursor on the opening quote. The input "a""b" gives a"b: a quote followed by another
// adds one quote, and a quote followed by anything else closes the field.
bool ReadQuoted(Cursor& cursor, std::string& field, CsvReader::Failure& failure) {
    // An unclosed quote swallows the rest of the text, so the error names the line where it
    // opened.
    const int openedAt = cursor.Line();
    cursor.Take();
    while (true) {
        if (cursor.AtEnd()) {
            failure = {openedAt, "a quoted field is never closed"};
            return false;
        }
        const char c = cursor.Peek();
        if (c == '"') {
            cursor.Take();
            if (cursor.AtEnd() || cursor.Peek() != '"') {
                break;
            }
            cursor.Take();
            field += '"';
        } else if (c == '\n' || c == '\r') {
            cursor.TakeLineBreak();
            field += '\n';
        } else {
            field += cursor.Take();
        }
    }
    if (!cursor.AtRowEnd() && cursor.Peek() != ',') {
        failure = {cursor.Line(), "text after the closing quote of a field"};
        return false;
    }
    return true;
}

bool ReadUnquoted(Cursor& cursor, std::string& field, CsvReader::Failure& failure) {
    while (!cursor.AtRowEnd() && cursor.Peek() != ',') {
        if (cursor.Peek() == '"') {
            failure = {cursor.Line(),
                       "a quote inside a field that does not begin with one (quote the whole "
                       "field and double the inner quote)"};
            return false;
        }
        field += cursor.Take();
    }
    return true;
}

}  // namespace

bool CsvReader::Parse(std::string_view text, std::vector<Row>& rows, Failure& failure) {
    rows.clear();
    Cursor cursor(text);
    cursor.Skip("\xEF\xBB\xBF");
    while (!cursor.AtEnd()) {
        Row row;
        row.line = cursor.Line();
        while (true) {
            std::string field;
            // After a trailing comma the text may be over: "a," still yields a second, empty field
            // through ReadUnquoted. A blank line likewise yields one empty field, so no row is
            // without fields.
            const bool read = !cursor.AtEnd() && cursor.Peek() == '"'
                                  ? ReadQuoted(cursor, field, failure)
                                  : ReadUnquoted(cursor, field, failure);
            if (!read) {
                return false;
            }
            row.fields.push_back(std::move(field));
            if (cursor.AtRowEnd()) {
                break;
            }
            cursor.Take();  // the comma
        }
        if (!cursor.AtEnd()) {
            cursor.TakeLineBreak();
        }
        rows.push_back(std::move(row));
    }
    return true;
}

}  // namespace engine
