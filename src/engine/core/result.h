#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

// Everything read from outside (files, the store, servers) can be unusable. Its
// loaders answer with a Result: the value, or one message naming the file and
// the field, so a caller returns early on the first fault instead of checking
// flags, empty texts or out-parameters.
struct Failure {
    std::string message;
};

// Ends the process with a message naming the failure whose value was asked for.
[[noreturn]] void valueOfFailure(const std::string& error);

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : error_(std::move(failure.message)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Asking a failure for its value ends the process with its message, in every build.
    const T& value() const& { return checked(); }
    T& value() & { return checked(); }
    T&& value() && { return std::move(checked()); }
    const T* operator->() const { return &checked(); }
    T* operator->() { return &checked(); }
    // Empty when ok().
    const std::string& error() const { return error_; }
    // Hands this failure on to a caller of another result type.
    Failure failure() const { return Failure{error_}; }

private:
    const T& checked() const {
        if (!value_) valueOfFailure(error_);
        return *value_;
    }
    T& checked() {
        if (!value_) valueOfFailure(error_);
        return *value_;
    }

    std::optional<T> value_;
    std::string error_;
};

// For operations that only succeed or fail. A failure stays one even when its
// message is empty.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failed_(true), error_(std::move(failure.message)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }
    Failure failure() const { return Failure{error_}; }

private:
    bool failed_ = false;
    std::string error_;
};

}  // namespace engine
