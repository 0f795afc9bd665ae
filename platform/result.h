#pragma once
// What a fallible call gives back: its value, or a Failure saying why there is none. Every call
// whose failure a caller handles (a file, a device, a font, a lock) returns one, so that the
// reason travels with the result instead of through an out-parameter, a null pointer or an
// exception, and a caller cannot ignore it by accident ([[nodiscard]]).
//
// A Failure's message is what the user can be shown, already in the user's language where the
// code translates. Its cause is for callers that must tell failures apart (a lock held by
// another program is not an error of the disk); its errorNumber is the errno of the step that
// failed, 0 when there is none. Nothing in here throws: reading the value of a failure, or the
// failure of a value, is a programmer error and stops the program.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace platform {

/// The cause of a failure that callers need not tell apart from other failures.
enum class NoCause { FAILED };

template <class Cause = NoCause>
struct Failure {
    std::string message;
    Cause cause = Cause{};
    int errorNumber = 0;
};

/// A failure with only a message (and the errno, where a system call failed).
inline Failure<> fail(std::string message, int errorNumber = 0) {
    return Failure<>{std::move(message), NoCause::FAILED, errorNumber};
}

/// A failure with a cause that callers branch on.
template <class Cause>
Failure<Cause> fail(Cause cause, std::string message, int errorNumber = 0) {
    return Failure<Cause>{std::move(message), cause, errorNumber};
}

namespace result_detail {

[[noreturn]] inline void misuse(const char* what) {
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

}  // namespace result_detail

template <class T, class Cause = NoCause>
class [[nodiscard]] Result {
    static_assert(!std::is_reference_v<T>, "a Result holds its value");

  public:
    using Value = T;
    using FailureType = Failure<Cause>;

    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(FailureType failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return *valueOf(*this); }
    const T& value() const& { return *valueOf(*this); }
    T&& value() && { return std::move(*valueOf(*this)); }

    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*valueOf(*this)); }
    T* operator->() { return valueOf(*this); }
    const T* operator->() const { return valueOf(*this); }

    /// The value, or the fallback for a failure whose cause does not matter here.
    T value_or(T fallback) const& { return ok() ? value() : std::move(fallback); }
    T value_or(T fallback) && { return ok() ? std::move(*this).value() : std::move(fallback); }

    const FailureType& failure() const& { return *failureOf(*this); }
    FailureType&& failure() && { return std::move(*failureOf(*this)); }

    /// The message of a failure, empty for a value: for callers that only pass the reason on.
    std::string_view message() const { return ok() ? std::string_view{} : failure().message; }

  private:
    template <class Self>
    static auto* valueOf(Self& self) {
        if (!self.ok()) {
            result_detail::misuse("platform::Result: the value of a failure was read");
        }
        return std::get_if<0>(&self.state_);
    }
    template <class Self>
    static auto* failureOf(Self& self) {
        if (self.ok()) {
            result_detail::misuse("platform::Result: the failure of a value was read");
        }
        return std::get_if<1>(&self.state_);
    }

    std::variant<T, FailureType> state_;
};

/// A call that gives nothing back but may fail: default-constructed, it is the success.
template <class Cause>
class [[nodiscard]] Result<void, Cause> {
  public:
    using Value = void;
    using FailureType = Failure<Cause>;

    Result() = default;
    Result(FailureType failure) : failed_(true), failure_(std::move(failure)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }

    const FailureType& failure() const& {
        checkFailed();
        return failure_;
    }
    FailureType&& failure() && {
        checkFailed();
        return std::move(failure_);
    }

    std::string_view message() const { return failure_.message; }

  private:
    void checkFailed() const {
        if (!failed_) {
            result_detail::misuse("platform::Result: the failure of a success was read");
        }
    }

    bool failed_ = false;
    FailureType failure_;
};

}  // namespace platform
