// libFuzzer target for the CSV reader of the terms table (built and run by scripts/fuzz.sh).
// Besides crashes it checks that rows written back as CSV read back unchanged and that rows
// start on increasing lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/CsvReader.h"

namespace {

std::string Write(const std::vector<engine::CsvReader::Row>& rows) {
    std::string text;
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.fields.size(); ++i) {
            text += i == 0 ? "\"" : ",\"";
            for (char c : row.fields[i]) {
                text += c;
                if (c == '"') {
                    text += '"';
                }
            }
            text += '"';
        }
        text += '\n';
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::CsvReader::Row> rows;
    engine::CsvReader::Failure failure;
    if (!engine::CsvReader::Parse(text, rows, failure)) {
        if (failure.line < 1 || failure.reason.empty()) {
            std::abort();
        }
        return 0;
    }
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].line <= rows[i - 1].line) {
            std::abort();
        }
    }
    std::vector<engine::CsvReader::Row> again;
    if (!engine::CsvReader::Parse(Write(rows), again, failure) || again.size() != rows.size()) {
        std::abort();
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (again[i].fields != rows[i].fields) {
            std::abort();
        }
    }
    return 0;
}
