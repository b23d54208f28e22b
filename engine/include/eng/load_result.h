// What a file loader gives back: the loaded value, or an error message that
// names the file and the fault. Loaders never throw for bad input.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace eng {

template <class T>
class LoadResult {
public:
    static LoadResult success(T value) {
        LoadResult r;
        r.value_.emplace(std::move(value));
        return r;
    }
    static LoadResult failure(std::string message) {
        LoadResult r;
        r.error_ = message.empty() ? std::string("unknown error") : std::move(message);
        return r;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only valid when ok().
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    T take() { return std::move(*value_); }
    // Empty when ok().
    const std::string& error() const { return error_; }

private:
    LoadResult() = default;
    std::optional<T> value_;
    std::string error_;
};

}  // namespace eng
