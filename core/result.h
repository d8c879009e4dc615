// Result<T>: the value of an operation that can fail, or the error that says why.
//
// Core functions return Result<T> (or Status for operations without a value) instead of throwing;
// exceptions never cross a module boundary. The error type defaults to CoreError. A Result is a
// plain value: copyable when T and E are, no shared state, usable from any thread.
#pragma once

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace tovrin {

struct CoreError;

// Wraps an error so that `return Err{e};` reads clearly at the failure site.
template <class E>
struct Err {
    E error;
};
template <class E>
Err(E) -> Err<E>;

template <class T, class E = CoreError>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    template <class F, class = std::enable_if_t<std::is_convertible_v<F, E>>>
    Result(Err<F> err) : state_(std::in_place_index<1>, E(std::move(err.error))) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { assert(ok()); return std::get<0>(state_); }
    const T& value() const& { assert(ok()); return std::get<0>(state_); }
    T&& value() && { assert(ok()); return std::get<0>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const E& error() const& { assert(!ok()); return std::get<1>(state_); }
    E&& error() && { assert(!ok()); return std::get<1>(std::move(state_)); }

    template <class U>
    T value_or(U&& fallback) const& { return ok() ? value() : T(std::forward<U>(fallback)); }

private:
    std::variant<T, E> state_;
};

// The success value of an operation that returns nothing.
struct Ok {};

template <class E = CoreError>
using StatusOf = Result<Ok, E>;
using Status = Result<Ok>;

inline constexpr Ok ok_status{};

}  // namespace tovrin
