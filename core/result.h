#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

// What else respaces an airfoil that one choice of method and normalization refuses, as found
// by trying the other choices: the other method with the same normalization, the same method
// normalized (when the refused choice did not normalize), and the other method normalized. A
// value, not words: the tool names its options, the window its menu entries and Python its
// arguments.
enum class Remedy {
    None,                    // no other method, normalized or not, takes it
    AlongContour,            // the spacing along the contour takes it
    NormalizeOrAlongContour, // the normalization, or the spacing along the contour, takes it
    Normalize,               // the normalization takes it (the other method does not)
    AlongX,                  // the respacing along x takes it
    NormalizeOrAlongX,       // the normalization, or the respacing along x, takes it
    NormalizedAlongContour,  // the spacing along the contour takes it once normalized, only
    NormalizedAlongX,        // the respacing along x takes it once normalized, only
};

// The remedy's short name, as the page and the test tools give it: "contour", "x",
// "normalize", "normalize-or-contour", "normalize-or-x", "normalize-and-contour",
// "normalize-and-x"; empty for None. Python writes the same names with spaces.
constexpr const char* remedyName(Remedy remedy) {
    switch (remedy) {
    case Remedy::None:
        break;
    case Remedy::AlongContour:
        return "contour";
    case Remedy::NormalizeOrAlongContour:
        return "normalize-or-contour";
    case Remedy::Normalize:
        return "normalize";
    case Remedy::AlongX:
        return "x";
    case Remedy::NormalizeOrAlongX:
        return "normalize-or-x";
    case Remedy::NormalizedAlongContour:
        return "normalize-and-contour";
    case Remedy::NormalizedAlongX:
        return "normalize-and-x";
    }
    return "";
}

// Why an operation could not be done: a sentence a person can read, beginning with a capital,
// and what else would take the input.
struct Failure {
    std::string reason;
    Remedy remedy = Remedy::None;
};

// The outcome of an operation that can fail: its value, or a Failure. The one way the engine,
// the readers, the writers and the tool report a failure; exceptions are left to programming
// errors.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}           // NOLINT(google-explicit-constructor)
    Result(Failure failure) : state_(std::move(failure)) {} // NOLINT(google-explicit-constructor)

    static Result failure(std::string reason, Remedy remedy = Remedy::None) {
        return Result(Failure{std::move(reason), remedy});
    }

    [[nodiscard]] bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    [[nodiscard]] const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    [[nodiscard]] T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    [[nodiscard]] T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    [[nodiscard]] const Failure& failure() const {
        assert(!ok());
        return std::get<1>(state_);
    }
    // The reason of a failure; empty on success.
    [[nodiscard]] const std::string& reason() const {
        static const std::string none;
        return ok() ? none : failure().reason;
    }
    [[nodiscard]] Remedy remedy() const { return ok() ? Remedy::None : failure().remedy; }

private:
    std::variant<T, Failure> state_;
};

// The outcome of an operation that has no value: success, or a Failure.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failure_(std::move(failure)) {} // NOLINT(google-explicit-constructor)

    static Result success() { return {}; }
    static Result failure(std::string reason, Remedy remedy = Remedy::None) {
        return Result(Failure{std::move(reason), remedy});
    }

    [[nodiscard]] bool ok() const { return !failure_.has_value(); }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const Failure& failure() const {
        assert(!ok());
        return *failure_;
    }
    [[nodiscard]] const std::string& reason() const {
        static const std::string none;
        return ok() ? none : failure_->reason;
    }
    [[nodiscard]] Remedy remedy() const { return ok() ? Remedy::None : failure_->remedy; }

private:
    std::optional<Failure> failure_;
};

using Status = Result<void>;
