// Reads a comma-separated table by the rules of RFC 4180: quoted fields, doubled quotes, commas
// and line breaks inside quotes. The localization service reads its terms table through it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CsvReader {
public:
    struct Row {
        int line = 0;  // where the row starts, counted from 1
        std::vector<std::string> fields;
    };
    struct Failure {
        int line = 0;
        std::string reason;
    };

    // Splits the text into rows. Rows may end with CRLF, LF or CR; a final line break is optional;
    // a leading UTF-8 byte order mark (as spreadsheets write it) is skipped. Line breaks inside
    // quotes are kept as LF. On malformed text answers false and where and why.
    static bool Parse(std::string_view text, std::vector<Row>& rows, Failure& failure);
};

}  // namespace engine
