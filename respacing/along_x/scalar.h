#pragma once

#include <optional>
#include <utility>

// A value of the shared state that starts out unset. Unset reads as T{}: 0 in arithmetic,
// comparisons and loop bounds, false as a flag, the empty text as text. The file writer asks
// isSet() because an unset count or title writes no characters at all, while 0 writes " 0 ".
template <typename T> class Scalar {
public:
    Scalar() = default;
    Scalar(T value) : value_(std::move(value)) {} // NOLINT(google-explicit-constructor)

    Scalar& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }

    [[nodiscard]] bool isSet() const { return value_.has_value(); }
    void unset() { value_.reset(); }

    [[nodiscard]] T get() const { return value_ ? *value_ : T{}; }
    operator T() const { return get(); } // NOLINT(google-explicit-constructor)

private:
    std::optional<T> value_;
};
