// The outcome of work that can fail: the value, or the one line that says what went wrong,
// naming the file, field or option. Loading content, opening the store, reading the command line
// and creating the app all return it instead of throwing; the caller reports the line once and
// stops, or passes it on with RETURN_IF_FAILED / ASSIGN_OR_RETURN.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

// A failure on its way out of a function, before it is known which Result it fails: it converts
// to a failed Result of any type. Made by Fail.
class [[nodiscard]] Failure {
public:
    explicit Failure(std::string line)
        : line_(line.empty() ? std::string("failed without saying why") : std::move(line)) {}
    const std::string& Line() const { return line_; }
    std::string TakeLine() && { return std::move(line_); }

private:
    std::string line_;
};

inline Failure Fail(std::string line) {
    return Failure(std::move(line));
}

template <typename T>
class [[nodiscard]] Result {
public:
    // A failure converts implicitly so that `return engine::Fail("...")` reads as what it does.
    Result(Failure failure) : error_(std::move(failure).TakeLine()) {}  // NOLINT(runtime/explicit)
    static Result Success(T value) { return Result(std::move(value)); }

    bool Ok() const { return value_.has_value(); }
    // Only valid when Ok().
    const T& Value() const { return *value_; }
    T& Value() { return *value_; }
    // Empty when Ok().
    const std::string& Error() const { return error_; }

private:
    explicit Result(T value) : value_(std::move(value)) {}

    std::optional<T> value_;
    std::string error_;
};

// Work that fails or does not, with nothing to hand back.
template <>
class [[nodiscard]] Result<void> {
public:
    Result(Failure failure) : error_(std::move(failure).TakeLine()) {}  // NOLINT(runtime/explicit)
    static Result Success() { return Result(); }

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    Result() = default;

    std::string error_;
};

}  // namespace engine

// Passes a failure on: evaluates `expr` (anything with Ok() and Error(), a Result or a reader)
// and, when it failed, returns its line from the enclosing function, which returns a Result of
// any type.
#define RETURN_IF_FAILED(expr)                        \
    do {                                              \
        if (auto&& failed_ = (expr); !failed_.Ok()) { \
            return ::engine::Fail(failed_.Error());   \
        }                                             \
    } while (false)

// Evaluates the Result `expr`; on success moves its value into `target`, on failure returns its
// line from the enclosing function.
#define ASSIGN_OR_RETURN(target, expr)              \
    do {                                            \
        auto&& result_ = (expr);                    \
        if (!result_.Ok()) {                        \
            return ::engine::Fail(result_.Error()); \
        }                                           \
        target = std::move(result_.Value());        \
    } while (false)
