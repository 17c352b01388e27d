// What every object read from one content file shares: the file's name, its parsed document
// and the first error found in it. Only the content readers use it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

struct ContentState {
    std::string fileName;
    nlohmann::json document;
    std::string error;
};

}  // namespace engine
