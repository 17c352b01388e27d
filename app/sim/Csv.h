// The few lines of CSV the pace workbench writes (RFC 4180): a field with a comma, a quote or a
// line break is quoted, its quotes doubled. Our own rather than a library's: writing is all we
// need, and it is smaller than any dependency.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sim {

std::string CsvField(std::string_view text);
// The fields joined by commas, ending in "\n".
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace sim
