// The outcome of loading one piece of content: the value, or the one line that says what is
// wrong with the file. Content code returns it instead of throwing; the caller reports the line
// once and stops.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

template <typename T>
class ContentResult {
public:
    static ContentResult Success(T value) {
        ContentResult result;
        result.value_.emplace(std::move(value));
        return result;
    }
    static ContentResult Failure(std::string error) {
        ContentResult result;
        result.error_ =
            error.empty() ? std::string("content could not be loaded") : std::move(error);
        return result;
    }

    bool Ok() const { return value_.has_value(); }
    // Only valid when Ok().
    const T& Value() const { return *value_; }
    T& Value() { return *value_; }
    // Empty when Ok().
    const std::string& Error() const { return error_; }

private:
    ContentResult() = default;

    std::optional<T> value_;
    std::string error_;
};

}  // namespace engine
