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

template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : error_(std::move(failure.message)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only valid when ok().
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }
    // Empty when ok().
    const std::string& error() const { return error_; }
    // Hands this failure on to a caller of another result type.
    Failure failure() const { return Failure{error_}; }

private:
    std::optional<T> value_;
    std::string error_;
};

// For operations that only succeed or fail. A failure stays one even when its
// message is empty.
template <>
class Result<void> {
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
