/*
 * Turns JSON text into a reader whose file name, document and error live in one shared state.
 * Opening a path reads all its bytes and passes them to the text route, so both end in the same
 * parse. A failure is stored as text in that state, not thrown, and the root object is handed the
 * same state.
 */
#include "engine/content/ContentReader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/content/ContentState.h"

namespace engine {

namespace {

// Line and column (both from 1) of the byte at `offset` (from 1, as nlohmann counts): the last
// byte read, so the end of the token that broke the parse.
void LineAndColumn(std::string_view text, size_t offset, size_t& line, size_t& column) {
    line = 1;
    column = 1;
    const size_t end = std::min(offset > 0 ? offset - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// nlohmann's message without its "[json.exception...] parse error at ...: " prefix.
std::string ParseReason(const nlohmann::json::parse_error& error) {
    std::string message = error.what();
    size_t start = message.find("parse error");
    if (start != std::string::npos) {
        // Searching from "parse error" takes the colon that ends the position; later colons stay
        // in the reason.
        size_t colon = message.find(": ", start);
        if (colon != std::string::npos) {
            return message.substr(colon + 2);
        }
    }
    return message;
}

}  // namespace

ContentReader ContentReader::Open(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        auto state = std::make_shared<ContentState>();
        state->fileName = path.string();
        state->error = state->fileName + ": cannot be opened (" + std::strerror(errno) + ")";
        return ContentReader(std::move(state));
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return FromText(text, path.string());
}

ContentReader ContentReader::FromText(std::string_view text, std::string fileName) {
    auto state = std::make_shared<ContentState>();
    state->fileName = std::move(fileName);
    try {
        // Designers may leave // and /* */ comments in content files.
        state->document = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& error) {
        size_t line = 0;
        size_t column = 0;
        LineAndColumn(text, error.byte, line, column);
        state->error = state->fileName + ": parse error at line " + std::to_string(line) +
                       ", column " + std::to_string(column) + ": " + ParseReason(error);
        state->document = nullptr;
    } catch (const nlohmann::json::exception& error) {
        state->error = state->fileName + ": " + error.what();
        state->document = nullptr;
    }
    // The error is tested first, since a failed parse leaves a null document that would otherwise
    // replace the real message. Valid JSON such as [1, 2] ends here with "got array".
    if (state->error.empty() && !state->document.is_object()) {
        state->error = state->fileName + ": must hold one JSON object, got " +
                       std::string(state->document.type_name());
    }
    return ContentReader(std::move(state));
}

bool ContentReader::Ok() const {
    return state_->error.empty();
}

const std::string& ContentReader::Error() const {
    return state_->error;
}

const std::string& ContentReader::FileName() const {
    return state_->fileName;
}

ContentObject ContentReader::Root() const {
    return ContentObject(state_, &state_->document, "");
}

}  // namespace engine
