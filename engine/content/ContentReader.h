// One content file (JSON) opened for reading. Parsing happens here, with nlohmann's errors caught
// and turned into one line naming the file, the line and the column; the fields are then read
// through Root(). The first problem found is kept and every later read quietly gives defaults,
// so a bad file yields exactly one line.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/ContentObject.h"

namespace engine {

class ContentReader {
public:
    // Reads and parses the file; the path as given names it in error lines.
    static ContentReader Open(const std::filesystem::path& path);
    // Parses text that stands for a file called `fileName` (tests, generated content).
    static ContentReader FromText(std::string_view text, std::string fileName);

    bool Ok() const;
    // "<file>: <what is wrong>", or empty while everything read so far was fine.
    const std::string& Error() const;
    const std::string& FileName() const;
    // The top-level object of the file.
    ContentObject Root() const;

private:
    explicit ContentReader(std::shared_ptr<ContentState> state) : state_(std::move(state)) {}

    std::shared_ptr<ContentState> state_;
};

}  // namespace engine
